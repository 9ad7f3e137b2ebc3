#pragma once
// The siege weapons of the castle map: the shots fired at the weapons' target areas (remembered ten seconds)
// and the hits they queue, resolved 100 ms later by the weapon's own damage rules.
#include "world/data/moments.h"

#include <array>
#include <cstdint>

struct OBJECT_DATA;

class CWeapon
{
public:
    static constexpr int kShotEntries = 50;
    static constexpr int kHitEntries = 100;
    static constexpr uint32_t kShotLifeMs = 10000;

    // A random cell of target area 0-3 of the weapon class; 0 and nothing written for another class, an area
    // outside 0-3 or an area without cells (the defence weapon's fourth).
    static int PickAreaCell(int npcClass, int area, uint8_t* x, uint8_t* y);
    // The shot in the first free entry, expiring in ten seconds; 0 when all 50 are in use.
    static int RememberShot(int weaponIndex, uint8_t x, uint8_t y);
    // The first shot of the weapon taken off the table; false when it has none.
    static bool TakeShot(int weaponIndex, uint8_t& x, uint8_t& y);
    // Frees the weapon's shots whose time has passed (the per-second object pass).
    static void ClearExpiredShots(int weaponIndex);
    // A hit of the weapon on the target in the first free entry, due at the tick; false when every entry is in use.
    static bool QueueHit(int weaponIndex, int targetIndex, uint32_t dueTick);
    // Every 100 ms: the hits that are due are resolved on playing users and freed.
    static void Run();
    // One hit; 1 when resolved, 0 when the target may not be hit.
    static int ResolveHit(int weaponIndex, OBJECT_DATA& weapon, OBJECT_DATA& target);
    // Both tables emptied.
    static void Reset();

private:
    struct Shot
    {
        int32_t weapon;
        int32_t x;
        int32_t y;
        uint32_t expiry;
        int32_t used;
    };
    struct Hit
    {
        int32_t weapon;
        int32_t target;
        uint32_t due;
        int32_t used;
    };
    static_assert(sizeof(Shot) == 20 && sizeof(Hit) == 16);
    static std::array<Shot, kShotEntries> shots_;
    static std::array<Hit, kHitEntries> hits_;
};

// The weapon's hits queued on every object within three cells of the target point, due 100 ms from now.
void gObjQueueSiegeWeaponHits(OBJECT_DATA* weapon, int x, int y);

// A siege weapon forgets its shots that landed long ago.
std::optional<SecondPassed> SiegeWeaponOnNpcSecond(OBJECT_DATA& obj, int index);
