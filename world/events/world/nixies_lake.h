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
    // true while a user stands in the zone
    bool IsAnyUserInZone();
    // the boss was placed: the zone notes whether a user is inside
    void CheckUsersInZone();
    // the restrict stone (747) died: the zone's way opens; the boss (746) died
    void RemoveRestrictStone();
    void BossDie(int index);
};

class CNixiesLakeBoss
{
public:
    // the boss's own attack on its target
    static void Attack(int bossIndex, int targetIndex);
    // monster message 74
    static void MessageProc(int bossIndex, int sender, int parameter);
    // monster message 75: the instant-death debuff on the sender
    static void ApplyDebuffInstanceDeath(int bossIndex, int targetIndex);
};

extern CNixiesLakeBossZone g_NixiesLakeBossZone;
