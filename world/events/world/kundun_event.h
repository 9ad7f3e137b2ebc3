#pragma once
// The Kundun boss on map 36 (Events\\KundunEvent.xml), a scheduled boss with a respawn mode like Medusa, with
// the settings of the boss's life refill.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/events/world/boss_respawn_event.h"

#include <cstdint>
#include <string>

class CKundunEvent : public BossRespawnEvent, public KundunWorldState
{
public:
    CKundunEvent();
    virtual ~CKundunEvent() = default;

    // "Events\\KundunEvent.xml"
    void LoadData(const std::string& path);
    void SpawnBoss() override;
    void KundunBossInit() { BossInit(); }
    // Kundun died: in respawn mode its regen time is counted from now
    void SetKundunRegenTime() { SetRegenTime(); }
    // 1 the start notice, 2 the end notice, to every playing user; other kinds nothing
    void SendNotice(int kind);

    int32_t HPSec = 0; // life per second of the Kundun refill
    int32_t HPTime = 0;
};

extern CKundunEvent g_KundunEvent;

// Kundun refills its life each second by the event's rate.
std::optional<SecondPassed> KundunOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);

// Kundun's death message: his regen time starts.
void KundunOnDeathMessage(MonsterDeathMessage& message);
