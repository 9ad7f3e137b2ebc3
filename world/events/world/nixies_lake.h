#pragma once
// The Nixie lake boss zone (Events\\NixieLake.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>
#include <cstdint>

struct OBJECT_DATA;

class CNixiesLakeBossZone
{
public:
    virtual ~CNixiesLakeBossZone() = default;

    // "Events\\NixieLake.xml"
    void LoadData(const std::string& path);
    void Init();
    // 1 while the zone is active and the object is a user in columns 14-47, rows 202-236 of map 113
    int IsUserInZoneArea(OBJECT_DATA* obj);
    // moves the users out once the boss fight timed out
    void LeaveBossZone();
    int32_t TimeValue = 0; // the boss zone's time value, counted by its run
};

extern CNixiesLakeBossZone g_NixiesLakeBossZone;
