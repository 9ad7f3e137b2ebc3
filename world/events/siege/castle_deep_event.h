#pragma once
// The castle-map assault (\\Events\\LorenDeep.xml): monster waves on map 30 of the castle-siege world at fixed
// local times, one assault type drawn by its rate, its groups released minute by minute.
#include "platform/critical_section.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Death;

struct CastleDeepWave
{
    int32_t Group = 0;
    int32_t SpawnMinute = 0;
};

struct CastleDeepMember
{
    int32_t Group = 0;
    int32_t MonsterClass = 0;
    int32_t Count = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t EndX = 0;
    int32_t EndY = 0;
};

class CCastleDeepEvent
{
public:
    virtual ~CCastleDeepEvent() = default;

    // "\\Events\\LorenDeep.xml"
    void LoadData(const std::string& path);
    void SyncStartTime();
    // The tick (every 100 ms on the castle-siege world): the step of state 1 or 2 while enabled.
    void Run();
    void ProcState_Closed();
    void ProcState_Playing();
    void SetState(int state);
    // Removes the assault's monsters (mark 62) still on map 30 (the next assault or the siege battle begins).
    void ClearAssaultMonsters();
    void StartAssault();
    void SpawnAssaultGroup(int type, int group);

    uint8_t Enable = 0;
    int32_t State = 0; // 0 none, 1 closed, 2 playing
    uint8_t RewardSwitches[2] = {}; // both on: the bosses 300-303 drop the reward item
    int32_t TimeCounter = 0;        // ms: left until the start (state 1), since the start (state 2)
    uint32_t LastSecondTick = 0;
    int32_t LastAnnouncedMinute = -1;
    int32_t EndWait = 0;
    uint32_t EndWaitTick = 0;
    int32_t ChosenType = -1;

    std::vector<std::pair<int32_t, int32_t>> Schedule; // hour, minute
    std::vector<int32_t> Types;
    std::vector<int32_t> Rates;
    std::map<int32_t, std::vector<CastleDeepWave>> WavesByType;
    std::map<int32_t, std::vector<CastleDeepMember>> MembersByType;
    std::map<int32_t, int32_t> PendingWaves; // group -> spawn minute

private:
    void BeginPlaying();
    void SendGroupNotice(int number);
    CriticalSection lock_;
};

extern CCastleDeepEvent g_CastleDeepEvent;

// A monster dies on the castle-siege world: the bosses of the castle map are announced, its captains drop the reward.
void CastleDeepOnMonsterDies(Death& death);
