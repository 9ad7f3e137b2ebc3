#pragma once
// The Medusa boss on the swamp map (Events\\MedusaEvent.xml): in scheduled mode it comes at each start time
// for EventTime minutes; in respawn mode it stands from start-up and comes back BossRegenTime minutes after
// each death.
#include "world/events/world/scheduled_event.h"

#include <cstdint>
#include <string>

class CMedusaEvent : public ScheduledEventFrame
{
public:
    virtual ~CMedusaEvent() = default;

    // "Events\\MedusaEvent.xml"
    void LoadData(const std::string& path);
    // scheduled mode's start-up and reload
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    void SpawnBoss();
    // respawn mode's start: the boss up and announced
    void MedusaBossInit();
    // Medusa died in respawn mode: the boss taken down, its regen time counted from now
    void SetMedusaRegenTime();
    // every 10 seconds: the boss back once its regen time has passed (respawn mode)
    void CheckRegen();

    int32_t RespawnDieBossType = 0; // 1: the boss is created at start-up and respawned by timer
    int32_t BossRegenTime = 0;      // minutes
    uint8_t RegenPending = 0;
    uint32_t DeathTick = 0;
};

extern CMedusaEvent g_MedusaEvent;
