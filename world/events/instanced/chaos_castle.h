#pragma once
// The chaos castle event.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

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
    // The death hooks of the castles (maps 18-23 and 53, castles 0-6).
    // the experience factor of the user's castle
    float GetExperienceFactor(int index) const;
    // the castle's reward drop at a dying monster's cell
    void BlowObjects(int map, int x, int y);
    void DelMonsterFromList(int castle, int monsterIndex);
    // one more monster or player kill of the user; the new count
    int AddMonsterKill(int index);
    int AddUserKill(int index);
    void SetUserDead(int castle, int index);
    void RewardDeadUser(int castle, int index);
    // maps 18-23 castles 0-5, map 53 castle 6, others -1
    static int GetCastleIndexByMap(int map);
    // the castle's reward item for a killed castle monster
    void DropMonsterRewardItem(int castle, int monsterIndex, int killerIndex);
};

extern CChaosCastle g_ChaosCastle;
