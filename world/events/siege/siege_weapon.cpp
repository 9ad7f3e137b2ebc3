// The siege weapons' two tables and the weapon's own damage rules for a hit.
#include "world/events/siege/siege_weapon.h"

#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/hit_terms.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/item_wear.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cstdlib>

std::array<CWeapon::Shot, CWeapon::kShotEntries> CWeapon::shots_{};
std::array<CWeapon::Hit, CWeapon::kHitEntries> CWeapon::hits_{};

namespace
{
constexpr int kAttackWeapon = 221;
constexpr int kDefenceWeapon = 222;
constexpr int kHitReach = 3;
constexpr uint32_t kHitDelayMs = 100;

struct Box
{
    int x1, y1, x2, y2;
};

// The four target areas of each weapon on map 30; a cell takes x from x1 to x2 - 1 and y from y1 to y2 - 1.
constexpr Box kAttackAreas[4] = {{62, 103, 72, 112}, {88, 104, 124, 111}, {116, 105, 124, 112}, {73, 86, 105, 103}};
constexpr Box kDefenceAreas[4] = {{61, 88, 93, 108}, {92, 89, 127, 111}, {84, 52, 102, 66}, {0, 0, 0, 0}};

bool PlayingUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount <= 0;
}

// Step 11: the mana shield (buff 4, else 140) takes its share while the target pays its mana; true when it did.
bool ManaShieldTakes(OBJECT_DATA& t, int& damage)
{
    const int buff = gObjHasBuffEffect(&t, 4) ? 4 : gObjHasBuffEffect(&t, 140) ? 140 : 0;
    if (buff == 0 || t.Live == 0 || damage <= 0)
        return false;
    int percent = 0, manaRate = 0;
    if (t.Type == OBJ_USER && t.Connected >= PLAYER_PLAYING)
        gObjGetBuffEffectValue(&t, buff, &percent, &manaRate);
    const double cost = manaRate >= 1 ? t.Mana * manaRate / 1000.0 : t.Mana * 2 / 100.0;
    const int truncated = static_cast<int>(cost);
    if (t.Mana <= truncated)
        return false;
    t.Mana -= truncated;
    if (percent >= 1)
        damage -= damage * percent / 100;
    return true;
}

// The entry goes into the first free slot of the table, its in-use flag written last.
template <class Table, class Entry> bool ClaimFirstFree(Table& table, const Entry& entry)
{
    for (Entry& slot : table)
    {
        if (slot.used)
            continue;
        Entry filled = entry;
        filled.used = 0;
        slot = filled;
        slot.used = 1;
        return true;
    }
    return false;
}

bool PushCancelled(OBJECT_DATA& t)
{
    if (t.Type == OBJ_MONSTER)
        return gConfigread.DisableMSBEffect_Monster == 1;
    if (gObjIsRidingFenrir(&t))
        return gConfigread.DisableMSBEffect_Character_Fenrir == 1;
    return gConfigread.DisableMSBEffect_Character == 1;
}
}

int CWeapon::PickAreaCell(int npcClass, int area, uint8_t* x, uint8_t* y)
{
    if (area < 0 || area > 3 || (npcClass != kAttackWeapon && npcClass != kDefenceWeapon))
        return 0;
    const Box& b = (npcClass == kAttackWeapon ? kAttackAreas : kDefenceAreas)[area];
    // The defence weapon's fourth area has no cells: it picks nothing rather than dividing by its zero width.
    if (b.x2 <= b.x1 || b.y2 <= b.y1)
        return 0;
    *x = static_cast<uint8_t>(b.x1 + platform::rand() % (b.x2 - b.x1));
    *y = static_cast<uint8_t>(b.y1 + platform::rand() % (b.y2 - b.y1));
    return 1;
}

int CWeapon::RememberShot(int weaponIndex, uint8_t x, uint8_t y)
{
    return ClaimFirstFree(shots_, Shot{weaponIndex, x, y, GetTickCount() + kShotLifeMs, 1}) ? 1 : 0;
}

bool CWeapon::TakeShot(int weaponIndex, uint8_t& x, uint8_t& y)
{
    for (Shot& s : shots_)
    {
        if (!s.used || s.weapon != weaponIndex)
            continue;
        x = static_cast<uint8_t>(s.x);
        y = static_cast<uint8_t>(s.y);
        s.used = 0;
        return true;
    }
    return false;
}

void CWeapon::ClearExpiredShots(int weaponIndex)
{
    const uint32_t now = GetTickCount();
    for (Shot& s : shots_)
        if (s.used && s.weapon == weaponIndex && static_cast<int32_t>(now - s.expiry) > 0)
            s.used = 0;
}

bool CWeapon::QueueHit(int weaponIndex, int targetIndex, uint32_t dueTick)
{
    return ClaimFirstFree(hits_, Hit{weaponIndex, targetIndex, dueTick, 1});
}

void gObjQueueSiegeWeaponHits(OBJECT_DATA* weapon, int x, int y)
{
    if (weapon == nullptr || gObj == nullptr || (weapon->Class != kAttackWeapon && weapon->Class != kDefenceWeapon))
        return;
    const uint32_t due = GetTickCount() + kHitDelayMs;
    for (int i = 0; i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.MapNumber != weapon->MapNumber || std::abs(o.X - x) > kHitReach || std::abs(o.Y - y) > kHitReach)
            continue;
        // A full queue drops the hit.
        CWeapon::QueueHit(weapon->m_Index, i, due);
    }
}

void CWeapon::Run()
{
    if (gObj == nullptr)
        return;
    const uint32_t now = GetTickCount();
    for (Hit& h : hits_)
    {
        if (!h.used || static_cast<int32_t>(now - h.due) < 0)
            continue;
        if (gObjIndexInRange(h.weapon) && gObjIndexInRange(h.target) && PlayingUser(gObj[h.target]))
            ResolveHit(h.weapon, gObj[h.weapon], gObj[h.target]);
        h.used = 0;
        h.weapon = h.target = -1;
    }
}

int CWeapon::ResolveHit(int /*weaponIndex*/, OBJECT_DATA& weapon, OBJECT_DATA& t)
{
    using namespace attack;
    if ((t.Authority & 0x02) != 0 || (t.Authority & 0x20) != 0 || t.MapNumber != weapon.MapNumber ||
        (t.Type == OBJ_USER && !PlayingUser(t)) || gObjIsAttackableTarget(&t) == 0)
        return 0;
    ++weapon.SiegeWeaponHits;
    int d = weapon.Class == kAttackWeapon    ? gCastleSiegeWeaponAttackDamage
            : weapon.Class == kDefenceWeapon ? gCastleSiegeWeaponDefenseDamage
                                             : 0;
    d -= d * t.DamageDecrease / 100;
    d -= t.DamageDecreaseSkill;
    const int floor = std::max(weapon.Level / 10, 1);
    d = std::max(d, floor);
    if (t.TimedState == 18 && d > 1)
        d /= 2;
    if (gObjHasDamageAbsorbPet(&t) && d > 1)
        d = d * 8 / 10;
    const CItem& wings = Item(t, kPositionWings);
    if (gObjHasLiveWings(&t) && wings.m_Code != 6686 && d > 1)
        d = WingsCalcAbsorb(t, wings, d);
    if (gObjIsRidingDinorant(&t))
    {
        weapon.Life = std::max(weapon.Life - 1, 0.0);
        SendLife(weapon);
        const CItem& mount = Item(t, t.RidePetSlot);
        const int b = mount.m_Durability >= 1.0f && (mount.m_Excellent & 1) != 0 ? 10 : 0;
        d = (90 - b) * d / 100;
    }
    if (gObjIsRidingDarkHorse(&t))
    {
        t.Life = std::max(t.Life - 1, 0.0);
        SendLife(t);
        d = (100 - (Item(t, t.RidePetSlot).m_PetLevel + 30) / 2) * d / 100;
    }
    const bool manaTaken = ManaShieldTakes(t, d);
    t.Life = std::max(t.Life - d, 0.0);
    if (t.Type == OBJ_USER && d >= 1)
        gObjWearDownArmor(&t, &weapon);
    int push = 0;
    if (d >= 5)
    {
        if (t.Type == OBJ_MONSTER)
        {
            if (platform::rand() % 26 == 0 && !PushCancelled(t))
                gObjQueueMessage(&t, 4, weapon.m_Index, 100, 0);
        }
        else if (platform::rand() % 4 == 0 && !gObjHasLiveHelperPet(&t) && !PushCancelled(t))
            push = 1;
    }
    if (manaTaken)
        GCManaSend(t.m_Index, static_cast<int>(t.Mana), REFILL_CURRENT, 0, t.BP);
    if (d > 0)
        gObjLifeCheck(&t, &weapon, d, 0, push, 0, 0, 0, 0);
    return 1;
}

void CWeapon::Reset()
{
    shots_.fill(Shot{});
    hits_.fill(Hit{-1, -1, 0, 0});
}

std::optional<SecondPassed> SiegeWeaponOnNpcSecond(OBJECT_DATA& obj, int index)
{
    if (rules::InRange(obj.Class, 221, 222))
        CWeapon::ClearExpiredShots(index);
    return std::nullopt;
}
