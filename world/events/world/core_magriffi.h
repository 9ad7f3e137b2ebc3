#pragma once
// The Core Magriffi event (Events\\CoreMagriffi.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CCoreMagriffi
{
public:
    virtual ~CCoreMagriffi() = default;

    // "Events\\CoreMagriffi.xml"
    void LoadData(const std::string& path);
    void Init();

    uint8_t Enable = 0;
    int32_t State = 0;
    uint8_t BossWeakened = 0; // the boss's weakened flag, cleared above 20 % life
    // deletes a boss left from before and computes the next start
    void ClearBoss();
    // the boss's own attack; its death (illusions deleted, the next start scheduled)
    void BossAttack(int bossIndex, int targetIndex);
    void BossDie(int bossIndex);
    // whether an illusion's links to its boss and its pair hold and neither illusion is seen
    bool CheckIllusionPair(int index);
    // an illusion of the boss (classes 717 and 718) died, killed or timed out
    void IllusionMonsterDie(OBJECT_DATA* illusion);
    // the boss (class 716) died: its link block is cleared
    void BossKilled(int index);
};

extern CCoreMagriffi g_CoreMagriffi;
