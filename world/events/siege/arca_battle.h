#pragma once
// The guild obelisk war.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CArcaBattle
{
public:
    virtual ~CArcaBattle() = default;

    // "\\Events\\ArcaBattle\\ArcaBattle.xml"
    void LoadData(const std::string& path);
    // "\\Events\\ArcaBattle\\ArcaBattle_BootyMix.xml"
    void LoadBootyMixData(const std::string& path);
    // the day table's entry for today's weekday
    int IsActiveToday() const;
    void Init();

    uint8_t Enable = 0;
};

extern CArcaBattle g_ArcaBattle;
