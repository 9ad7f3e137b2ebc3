#pragma once
// A scheduled boss with a respawn mode: in scheduled mode (RespawnDieBossType 0) the boss comes at each start
// for EventTime minutes; in respawn mode (1) it stands from start-up and comes back BossRegenTime minutes after
// each death. The Medusa and Kundun bosses are two of these with their own constants and places.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>

namespace pugi
{
class xml_node;
}

struct BossRespawnConstants
{
    int eventSwitch = -1;
    int32_t startNotice = 0;
    int32_t endNotice = 0;
    const char* tag = "";        // the tag of the file's log lines
    const char* initLog = "";    // respawn mode's start
    const char* regenLog = "";   // a death in respawn mode
    const char* checkLog = nullptr; // the boss back after its regen time (none: no line)
};

class BossRespawnEvent : public ScheduledEventFrame
{
public:
    explicit BossRespawnEvent(const BossRespawnConstants& constants) : constants_(&constants) {}
    virtual ~BossRespawnEvent() = default;

    // scheduled mode's start-up and reload
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    // respawn mode's start: the boss up and announced
    void BossInit();
    // the boss died in respawn mode: taken down, its regen time counted from now
    void SetRegenTime();
    // every 10 seconds: the boss back once its regen time has passed (respawn mode)
    void CheckRegen();
    virtual void SpawnBoss() = 0;

    int32_t RespawnDieBossType = 0; // 1: the boss is created at start-up and respawned by timer
    int32_t BossRegenTime = 0;      // minutes
    uint8_t RegenPending = 0;
    uint32_t DeathTick = 0;

protected:
    // Enable, EventTime, RespawnDieBossType, BossRegenTime and the Time rows of the root.
    void LoadCommon(const pugi::xml_node& root);

private:
    const BossRespawnConstants* constants_;
};
