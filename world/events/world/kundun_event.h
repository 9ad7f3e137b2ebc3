#pragma once
// The Kundun event (Events\\KundunEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CKundunEvent
{
public:
    virtual ~CKundunEvent() = default;

    // "Events\\KundunEvent.xml"
    void LoadData(const std::string& path);
    void Init();
    // creates the boss
    void KundunBossInit();

    int32_t RespawnDieBossType = 0; // 1: the boss is created at start-up and respawned by timer
    int32_t HPSec = 0; // life per second of the Kundun refill
    int32_t HP = 0;          // "KundunRefill": the count of refills between extra refills
    int32_t LogSaveTime = 0; // 1: Kundun's status log
    // Kundun died: its regen time is set
    void SetKundunRegenTime();
};

extern CKundunEvent g_KundunEvent;
