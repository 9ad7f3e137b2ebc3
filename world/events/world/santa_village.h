#pragma once
// The Santa village event (Events\\SantaVillage.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CSantaVillage
{
public:
    virtual ~CSantaVillage() = default;

    // "Events\\SantaVillage.xml"
    void LoadData(const std::string& path);
    void ResetEvent();
};

extern CSantaVillage g_SantaVillage;
