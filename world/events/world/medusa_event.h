#pragma once
// The Medusa boss on the swamp map (Events\\MedusaEvent.xml): in scheduled mode it comes at each start time
// for EventTime minutes; in respawn mode it stands from start-up and comes back BossRegenTime minutes after
// each death.
#include "world/data/moments.h"
#include "world/events/world/boss_respawn_event.h"

#include <string>

class CMedusaEvent : public BossRespawnEvent
{
public:
    CMedusaEvent();
    virtual ~CMedusaEvent() = default;

    // "Events\\MedusaEvent.xml"
    void LoadData(const std::string& path);
    void SpawnBoss() override;
    void MedusaBossInit() { BossInit(); }
    void SetMedusaRegenTime() { SetRegenTime(); }
};

extern CMedusaEvent g_MedusaEvent;

// Medusa's death message: her regen time starts.
void MedusaOnDeathMessage(MonsterDeathMessage& message);
