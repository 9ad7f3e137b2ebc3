#pragma once
// The Ferea boss zone (\\Events\\FereaBattle.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class FereaBossZone
{
public:
    virtual ~FereaBossZone() = default;

    // "\\Events\\FereaBattle.xml"
    void LoadData(const std::string& path);
    void Init();
    // creates the boss
    void FereaBossZoneInit();

    int32_t RespawnDieBossType = 0; // 1: the boss is created at start-up and respawned by timer
    uint8_t Active = 0;             // the boss zone of map 112 is open
    // the boss zone information of map 112
    void SendZoneInfoToUser(int index);
    // true inside the open boss zone of map 112
    bool IsInBossZone(int index) const;
    // the boss zone's teleport rule: true when a teleport to (x, y) is refused
    bool RefusesTeleport(int index, int x, int y) const;
    // The zone's monster hooks: the tick of class 734 (false ends its act), its idle act, the deaths of
    // its boss (734) and its other monsters (733, 735), and message 72.
    bool BossTickCheck(int index);
    void BossIdleAct(int index);
    void FereaBossDie(int index);
    void ZoneMonsterDie(int index);
    void MessageProc(int index, int sender, int parameter);
};

extern FereaBossZone g_FereaBossZone;

// The Ferea boss zone's lord (class 734) and its crystal ball (class 735).
class FereaBoss
{
public:
    virtual ~FereaBoss() = default;

    // the boss's own attack on its target
    static void Attack(int bossIndex, int targetIndex);

    // the hit hook of the boss: a new band of its stage table starts that stage's action
    void LifeStageCheck(OBJECT_DATA* boss);
    // tops the minions up at a new life decile
    void MonsterRegen(OBJECT_DATA* boss);

    int32_t LastRegenDecile = 0; // the life decile (0-8) at which the minions were last topped up
};

extern FereaBoss g_FereaBoss;
