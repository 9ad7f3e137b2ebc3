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
};

extern FereaBossZone g_FereaBossZone;

// The Ferea boss (class 735) and its crystal minions (class 734).
class FereaBoss
{
public:
    virtual ~FereaBoss() = default;

    // the hit hook of the boss: a new band of its stage table starts that stage's action
    void LifeStageCheck(OBJECT_DATA* boss);
    // tops the minions up at a new life decile
    void MonsterRegen(OBJECT_DATA* boss);

    int32_t LastRegenDecile = 0; // the life decile (0-8) at which the minions were last topped up
};

extern FereaBoss g_FereaBoss;
