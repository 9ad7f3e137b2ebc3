#pragma once
// The Core Magriffi event (Events\\CoreMagriffi.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

struct OBJECT_DATA;

class CCoreMagriffi
{
public:
    virtual ~CCoreMagriffi() = default;

    // "Events\\CoreMagriffi.xml"
    void LoadData(const std::string& path);
    void Init();
    // an illusion of the boss (classes 717 and 718) died
    void IllusionMonsterDie(OBJECT_DATA* monster, OBJECT_DATA* killer);
    // the boss (class 716) died: its link block is cleared
    void BossKilled(int index);
};

extern CCoreMagriffi g_CoreMagriffi;
