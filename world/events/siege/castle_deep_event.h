#pragma once
// The castle-map assault (\\Events\\LorenDeep.xml).
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CCastleDeepEvent
{
public:
    virtual ~CCastleDeepEvent() = default;

    // "\\Events\\LorenDeep.xml"
    void LoadData(const std::string& path);
    void SyncStartTime();
    // Removes the assault's monsters still on map 30 (the siege battle begins).
    void ClearAssaultMonsters();

    uint8_t Enable = 0;
    int32_t State = 0; // above 2 while running
    uint8_t RewardSwitches[2] = {}; // both on: the bosses 300-303 drop the reward item
};

extern CCastleDeepEvent g_CastleDeepEvent;
