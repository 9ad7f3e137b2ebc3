#pragma once
// The Medusa event (Events\\MedusaEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CMedusaEvent
{
public:
    virtual ~CMedusaEvent() = default;

    // "Events\\MedusaEvent.xml"
    void LoadData(const std::string& path);
    void Init();
    // creates the boss
    void MedusaBossInit();

    int32_t RespawnDieBossType = 0; // 1: the boss is created at start-up and respawned by timer
    // Medusa died: its regen time is set
    void SetMedusaRegenTime();
};

extern CMedusaEvent g_MedusaEvent;
