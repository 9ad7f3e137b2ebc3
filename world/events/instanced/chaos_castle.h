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
    // maps 18-23 castles 0-5, map 53 castle 6, others -1
    static int GetCastleIndexByMap(int map);
    // the castle's reward item for a killed castle monster
    void DropMonsterRewardItem(int castle, int monsterIndex, int killerIndex);
};

extern CChaosCastle g_ChaosCastle;
