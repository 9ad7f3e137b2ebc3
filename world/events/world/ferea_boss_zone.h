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
    uint8_t Active = 0;             // the boss zone of map 112 is open
    // the boss zone information of map 112
    void SendZoneInfoToUser(int index);
    // true inside the open boss zone of map 112
    bool IsInBossZone(int index) const;
    // the boss zone's teleport rule: true when a teleport to (x, y) is refused
    bool RefusesTeleport(int index, int x, int y) const;
};

extern FereaBossZone g_FereaBossZone;
