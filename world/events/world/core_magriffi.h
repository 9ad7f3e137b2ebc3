#pragma once
// The Core Magriffi event (Events\\CoreMagriffi.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CCoreMagriffi
{
public:
    virtual ~CCoreMagriffi() = default;

    // "Events\\CoreMagriffi.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CCoreMagriffi g_CoreMagriffi;
