#pragma once
// The castle siege.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CCastleSiege
{
public:
    virtual ~CCastleSiege() = default;

    void Clear();
    // 0 for a negative group
    int PrepareLoad(int group);
    // "\\Events\\CastleSiege.xml"; nonzero on success
    int LoadData(const std::string& path);
    void LoadPreFixData(const std::string& path);

    int32_t DataLoadState = 0; // 2 once the siege data is loaded at start-up
    int32_t State = 0; // 7 while the siege battle runs
};

extern CCastleSiege g_CastleSiege;
