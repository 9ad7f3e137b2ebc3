#pragma once
// The Nixie lake boss zone (Events\\NixieLake.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CNixiesLakeBossZone
{
public:
    virtual ~CNixiesLakeBossZone() = default;

    // "Events\\NixieLake.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CNixiesLakeBossZone g_NixiesLakeBossZone;
