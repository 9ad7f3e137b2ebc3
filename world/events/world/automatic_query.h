#pragma once
// The automatic queries (Other\\AutomaticQuery.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CAutomaticQuery
{
public:
    virtual ~CAutomaticQuery() = default;

    // "Other\\AutomaticQuery.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CAutomaticQuery g_AutomaticQuery;
