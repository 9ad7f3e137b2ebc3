#pragma once
// The chaos castle event.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

class CChaosCastle
{
public:
    virtual ~CChaosCastle() = default;

    // "\\Events\\ChaosCastle\\ChaosCastle.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\ChaosCastle\\ChaosCastle_Monster.xml"
    void LoadMonsterSetBase(const std::string& path);
    void Init();
    int32_t GetMinutesToNextStart(int castle) const;

    uint8_t EntryOpen = 0; // the first castle's entry-open byte
    // the state of the castle of that map (2 while running), via GetCastleIndexByMap
    int GetCastleState(int map) const;
    // the roaming distance of a castle's monster by castle level and spawn index
    int GetMoveDistance(int level, int spawnIndex) const;
};

extern CChaosCastle g_ChaosCastle;
