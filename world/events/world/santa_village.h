#pragma once
// The Santa village event (Events\\SantaVillage.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CSantaVillage
{
public:
    virtual ~CSantaVillage() = default;

    // "Events\\SantaVillage.xml"
    void LoadData(const std::string& path);
    void ResetEvent();

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for its start
    int32_t NpcIndex = -1; // its NPC, -1 none
    // computes the next start
    void SyncStartTime();
};

extern CSantaVillage g_SantaVillage;
