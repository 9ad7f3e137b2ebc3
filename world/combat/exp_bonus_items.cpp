#include "world/combat/exp_bonus_items.h"

#include "world/combat/calc_common.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace
{
// The other members of the user's party on its map, closer than 10 cells.
int PartyMembersNearby(const OBJECT_DATA& u)
{
    if (u.PartyNumber < 0)
        return 0;
    int n = 0;
    for (int slot = 0; slot < 5; ++slot)
    {
        const int index = gParty.GetMemberIndex(u.PartyNumber, slot);
        if (index < 0 || index == u.m_Index || !gObjIndexInRange(index))
            continue;
        const OBJECT_DATA& member = gObj[index];
        if (member.MapNumber == u.MapNumber && gObjCalDistance(&u, &member) < 10)
            ++n;
    }
    return n;
}

bool Live(const CItem& item, int code)
{
    return item.m_Code == code && item.m_Durability > 0.0f;
}
bool RingWorn(OBJECT_DATA& user, int code)
{
    return Live(calc::Inv(user, EQUIP_RING1), code) || Live(calc::Inv(user, EQUIP_RING2), code);
}
bool AnyBuff(OBJECT_DATA& user, std::initializer_list<int> buffs)
{
    for (int buff : buffs)
    {
        if (calc::HasBuff(user, buff))
            return true;
    }
    return false;
}
bool MasterStage(const OBJECT_DATA& user)
{
    return user.Level > 399 && user.ChangeUp > 1;
}
}

int gObjGetExpBonusScale(int percent)
{
    if (percent <= 100)
        return 100;
    if (percent > 800)
        return 250;
    return 100 + 10 * ((percent - 101) / 50 + 1);
}

void gObjApplyExpBonusItems(OBJECT_DATA* user, OBJECT_DATA* killed, uint32_t* experience, int eventReward)
{
    if (user == nullptr || experience == nullptr)
        return;
    OBJECT_DATA& u = *user;
    const bool items = eventReward != 1;
    const CItem& pet = calc::Inv(u, EQUIP_PET);
    uint32_t x = *experience;
    int e = 100;

    if (items && Live(pet, 6736))
        e = 150;
    if (items && RingWorn(u, 6733))
        e += 30;
    if (items && RingWorn(u, 6734))
        e += 50;
    if (killed != nullptr && killed->ElementNumber > 0)
        e += 15;
    if (gConfigread.NonPK != 1 && u.MapNumber <= 116 && g_GensSystem.IsMapBattleZone(u.MapNumber))
        e = static_cast<int>(static_cast<float>(e) + g_GensSystem.GetBattleZoneExpBonus(&u));
    if (calc::HasBuff(u, 31) || calc::HasBuff(u, 42))
        x = 0;
    if (items && AnyBuff(u, {40, 41, 29, 30, 87, 101, 102, 193, 194}))
    {
        const int seal = calc::EffectTotal(u, 6);
        const bool masterSeal = AnyBuff(u, {101, 102, 194});
        if (MasterStage(u) == masterSeal)
            e += seal;
    }
    if (items && AnyBuff(u, {195, 212, 213}))
        e += calc::EffectTotal(u, 88);
    if (AnyBuff(u, {179, 180, 181, 182, 183}))
        e += 20;
    if (items && AnyBuff(u, {190, 191, 192}))
        e += calc::EffectTotal(u, 87);
    if (calc::HasBuff(u, 103) && u.MapNumber == 63 && !MasterStage(u))
        e += 20;
    if (items && Live(pet, 6779))
        e += 30;
    if (u.MapNumber == 116)
        e = static_cast<int>(e + 100.0);
    else if (u.MapNumber == 5)
        e = static_cast<int>(static_cast<float>(e) + gConfigArdo.BonusExpKuberaMine);
    else if (u.MapNumber == 40 && gWorldState.expEvent.ExpBonus != 0.0f)
        e += 1;
    const CItem& wings = calc::Inv(u, EQUIP_WINGS);
    if (items && wings.m_Code >= 6424 && wings.m_Code <= 6426 && wings.m_Durability >= 1.0f &&
        (wings.m_Excellent & 8) != 0)
        e += 8;
    if (items && RingWorn(u, 6822))
        e += 20;
    if (items && (Live(pet, 6736) || Live(pet, 6779)))
    {
        bool ring = false;
        for (int code : {6778, 6732, 6819, 6820, 6821, 6733, 6734, 6822})
            ring = ring || RingWorn(u, code);
        if (ring)
            e += (RingWorn(u, 6733) || RingWorn(u, 6734)) ? 65 : 50;
    }
    if (calc::HasBuff(u, 112))
    {
        const int n = PartyMembersNearby(u);
        e += 30 + calc::BuffValue(u, 112) * n;
    }
    const int q = gObjGetExpBonusScale(e);
    const int ridePosition = u.RidePetSlot;
    if (items && ridePosition != 0)
    {
        const CItem& mount = calc::Inv(u, ridePosition);
        if (Live(mount, 6693))
        {
            const int horn = mount.GetHornPetSetting();
            if (horn > 0)
                e += horn;
        }
    }
    if (items && ((u.MapNumber >= 18 && u.MapNumber <= 23) || u.MapNumber == 53) &&
        u.ChaosCastleIndex < CHAOS_CASTLE_COUNT)
        e = static_cast<int>(e + gMomentKillExpFactor.Ask(u).value_or(0.0f));
    const double result = static_cast<double>(static_cast<int64_t>(x) * e) / 100.0 * q / 100.0;
    // A huge bonus must not wrap the 32-bit amount.
    if (result <= 0.0)
        *experience = 0;
    else if (result >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        *experience = std::numeric_limits<uint32_t>::max();
    else
        *experience = static_cast<uint32_t>(result);
}
