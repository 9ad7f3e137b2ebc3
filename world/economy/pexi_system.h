#pragma once
// The companion creatures: their tables and per-user records.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

struct OBJECT_DATA;

class CPexiSystem
{
public:
    virtual ~CPexiSystem() = default;

    // the equipped companions drop their attack targets
    void ResetAttackTarget(OBJECT_DATA* obj);
    // the player's companions count a monster kill
    void CountMonsterKill(OBJECT_DATA* obj, int monsterClass);
    // the companions' conditions after a level-up of the player
    void CheckPexiConditionLevel(OBJECT_DATA* obj);

    // one record per PlayerCount slot
    void AllocUserTable();
    // "\\PexiSystem\\PexiInfo.xml"
    void LoadInfo(const std::string& path);
    // "\\PexiSystem\\PexiOption.xml"
    void LoadOption(const std::string& path);
    // "\\PexiSystem\\PexiExchange.xml"
    void LoadExchange(const std::string& path);
    // the companion's per-second upkeep
    void CompanionUpkeep(OBJECT_DATA* obj);
    // a gate move of the user goes to that map
    void SetDestinationMap(OBJECT_DATA* obj, int map);

    // true with the value of an equipped companion's active combat option of that type (some against a target)
    bool CheckAttackOption(OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target = nullptr);
    // a hit user: the equipped companions wear
    void WearDownEquipped(OBJECT_DATA* obj, int damage);
    // the attacked object becomes the target of the equipped options of types 50, 52, 53 and 55
    void SetAttackOptionTargets(OBJECT_DATA* obj, int target);
    // true for a special companion item (attribute KindA 12, KindB 63-66)
    bool IsPexiSpecialItem(int code) const;
    // true for a companion item code
    bool IsPexiItemCode(int code) const;
};

extern CPexiSystem g_PexiSystem;
