#pragma once
// The Ferea boss zone (\\Events\\FereaBattle.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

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

class FereaBoss
{
public:
    // the boss's own attack on its target
    static void Attack(int bossIndex, int targetIndex);
};

extern FereaBossZone g_FereaBossZone;
