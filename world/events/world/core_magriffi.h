#pragma once
// The Core Magriffi boss on map 110 (Events\\CoreMagriffi.xml): up for EventTime minutes from each start
// time; at 20 % life it hides behind two illusions of itself, a real one and a fake one, and killing one of
// them brings it back (berserk after the fake one).
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>

struct Death;
struct OBJECT_DATA;

class CCoreMagriffi : public ScheduledEventFrame
{
public:
    virtual ~CCoreMagriffi() = default;

    // "Events\\CoreMagriffi.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    // deletes a boss left from before and computes the next start
    void ClearBoss();
    void SpawnBoss();
    // each action of the boss: the summon at low life, else its attack on the target
    void BossAttack(int bossIndex, int targetIndex);
    // 0 summoned, 1 illusion fields inconsistent, 2 illusions still up, 3 no object slots
    int SummonIllusion(int bossIndex);
    void PlaceIllusion(int index, int map, int x, int y);
    // an illusion of the boss (classes 717 and 718) died, killed or timed out
    void IllusionMonsterDie(OBJECT_DATA* illusion);
    // whether an illusion's links to its boss and its pair hold and neither illusion is seen
    bool CheckIllusionPair(int index);
    // the boss's death in the monster code: taken down, the next start computed (no end notice)
    void BossDie(int bossIndex);
    // the boss's death in the life check: its illusions go with it
    void BossKilled(int index);

    int32_t BossDisappearDelay = 3000;
    int32_t BossDisappearBuffDelay = 1500;
    int32_t IllusionDisappearDelay = 3000;
    int32_t IllusionDisappearBuffDelay = 1000;
    int32_t BossComeAlongDelay = 4000;
    int32_t IllusionComeAlongDelay = 4000;
    int32_t BossBerserkDelay = 6000;

    // The boss's fight record (one boss at a time).
    uint8_t BossWeakened = 0; // the first summon at 20 % life was made; cleared above 20 % again
    uint8_t Summoning = 0;    // 1 while its illusions are up
    HeldObject RealIllusion;
    HeldObject FakeIllusion;
    uint32_t LastSummonTick = 0;

private:
    // The boss an illusion belongs to, -1 when released.
    int BossOf(int illusion) const;
    void ReleaseIllusions();
};

extern CCoreMagriffi g_CoreMagriffi;

// A monster dies: the core's illusions and its boss, whose fall the map-server group hears of.
void CoreMagriffiOnMonsterDies(Death& death);

struct MonsterDeathMessage;
// The boss's death message: the event's boss is gone.
void CoreMagriffiOnDeathMessage(MonsterDeathMessage& message);
