#pragma once
// The automatic queries (Other\\AutomaticQuery.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CAutomaticQuery
{
public:
    virtual ~CAutomaticQuery() = default;

    // "Other\\AutomaticQuery.xml"
    void LoadData(const std::string& path);
    void Init();

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for its start
    // computes the next start
    void SyncStartTime();
};

extern CAutomaticQuery g_AutomaticQuery;
