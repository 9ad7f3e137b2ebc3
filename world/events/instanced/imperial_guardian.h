#pragma once
// The imperial guardian event.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>
#include <vector>

// One entry of a zone's monster list.
struct ImperialGuardianZoneMonster
{
    int32_t Index = -1;
    uint8_t Attackable = 0;
};

struct OBJECT_DATA;

class CImperialGuardian
{
public:
    virtual ~CImperialGuardian() = default;

    // "\\Events\\ImperialGuardian\\ImperialGuardian.ini"
    void LoadSettings(const std::string& path);

    // drops a dead user from its zone (C1 0C F7 06 and text 354)
    void UserDied(int index);
    // the zone 0-3 whose list holds the user, -1 none
    int GetUserZone(int index) const;
    // the portal entry of the imperial guardian
    void CGEnterPortalRecv(int index, int portal);
    // whether that object may be attacked in the guardian zones (maps 69-72)
    bool IsAttackableMonster(int index) const;
    uint8_t Enable = 0;
    // ImperialGuardianMixCost of the settings: the zen of the ticket combination.
    int32_t ImperialGuardianMixCost = 0;
    // The monster hooks of classes 504-521: their act on the tick and an attack on them.
    void MonsterAct(int index);
    void MonsterAttacked(int monsterIndex, int attackerIndex);
    // the monster list of zone 0-3 in its order; empty for another zone
    std::vector<ImperialGuardianZoneMonster> GetZoneMonsters(int zone) const;
    // The death hooks of the zones (maps 69-72).
    void DestroyGate(int zone, int gateIndex, int killerIndex);
    void OnBossKilled(OBJECT_DATA* killer, OBJECT_DATA* monster);
};

extern CImperialGuardian g_ImperialGuardian;
