#pragma once
// The imperial guardian event.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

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
    uint8_t Enable = 0;
    // The monster hooks of classes 504-521: their act on the tick, an attack on them, and whether a
    // follower may attack the monster.
    void MonsterAct(int index);
    void MonsterAttacked(int monsterIndex, int attackerIndex);
    bool IsAttackableMonster(int index) const;
};

extern CImperialGuardian g_ImperialGuardian;
