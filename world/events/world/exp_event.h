#pragma once
// The experience event on map 40 (Events\\ExpEvent.xml): a countdown before each start, waves of monsters
// from one drawn monster set while it runs, a clean-up time after it, then the next start. Its ExpBonus is
// read by the experience of kills on map 40.
#include "world/data/world_state.h"
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>
#include <vector>

enum ExpEventState : int32_t
{
    EXP_EVENT_BLANK = 0,
    EXP_EVENT_EMPTY = 1,
    EXP_EVENT_START = 2,
    EXP_EVENT_CLEAN = 3,
};

using ExpEventSet = EventRatedRow;

using ExpEventWave = EventWaveRow;

struct ExpEventMonster
{
    int32_t Index = 0;
    int32_t Group = 0;
    int32_t MobID = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t ElementType = 6; // 6: a random element 1-5
    int32_t ElementDef = 0;
    int32_t ElementMinDmg = 0;
    int32_t ElementMaxDmg = 0;
    int32_t ElementAttackRate = 0;
    int32_t ElementDefRate = 0;
    int32_t Amount = 1;
};

class CExpEvent : public ScheduledEventFrame, public ExpEventWorldState
{
public:
    virtual ~CExpEvent() = default;

    // "Events\\ExpEvent.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    void SetState(int32_t state);
    void SyncStartTime();
    // the event's monsters on map 40 (Attribute 62) deleted
    void ClearMonsters();
    void SpawnWave(int32_t set, int32_t wave);

    int32_t ToOpen = 0;
    int32_t ToClose = 0;
    int32_t PlayDuration = 0;
    int32_t AfterCloseTime = 0;
    int32_t AnnouncedMinute = -1;
    int32_t CurrentWave = 1;
    int32_t ChosenSet = 0;
    std::vector<ExpEventSet> Sets;
    std::vector<ExpEventWave> Waves;
    std::vector<ExpEventMonster> Monsters;

private:
    void ProcState_Empty();
    void ProcState_Start();
    void ProcState_Clean();
};

extern CExpEvent g_ExpEvent;
