#include "world/skills/transform_ring.h"

#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"

namespace
{
constexpr int kNoLook = -1;
constexpr int kLeftRing = 10;
constexpr int kRightRing = 11;
constexpr int kLevelRing = 6666;

struct RingLook
{
    int code;
    int look;
    bool rightOnlyWhenNone; // the right ring counts only while no look was found
};

// Rows 2 to 15 of the ring table, in their order: a later row can replace or cancel an earlier one.
constexpr RingLook kRings[] = {
    {6695, 372, true},  {6696, 373, true},  {6697, 374, true},  {6698, 378, true},  {6724, 477, false},
    {6732, 503, false}, {6733, 616, false}, {6734, 617, false}, {6778, 548, false}, {6819, 625, false},
    {6820, 626, false}, {6821, 642, false}, {6822, 646, false}, {6924, 706, false},
};

constexpr int kLevelLooks[] = {2, 7, 14, 8, 9, 41, 275};
constexpr int kGameMasterLevelLook = 6;

int LevelRingLook(const OBJECT_DATA& u, const CItem& ring)
{
    if (ring.m_Level < 0 || ring.m_Level > kGameMasterLevelLook)
        return kNoLook;
    if (ring.m_Level == kGameMasterLevelLook && (u.Authority & 0x20) == 0)
        return kNoLook;
    return kLevelLooks[ring.m_Level];
}

int LookOfRings(const OBJECT_DATA& u)
{
    const CItem& left = u.pInventory[kLeftRing];
    const CItem& right = u.pInventory[kRightRing];
    int look = kNoLook;
    for (const CItem* ring : {&left, &right})
        if (look == kNoLook && ring->m_Code == kLevelRing && ring->m_Durability >= 1)
            look = LevelRingLook(u, *ring);
    for (const RingLook& row : kRings)
    {
        if (left.m_Code == row.code)
            look = left.m_Durability < 1 ? kNoLook : row.look;
        if (right.m_Code == row.code && (!row.rightOnlyWhenNone || look == kNoLook))
            look = right.m_Durability < 1 ? kNoLook : row.look;
    }
    return look;
}

// In a running illusion temple the team's look stands in for the ring's.
int TempleLook(const OBJECT_DATA& u, int look)
{
    if (u.MapNumber < 45 || u.MapNumber > 50 || gMomentTempleState.Ask(u.MapNumber - 45).value_or(0) == 0)
        return look;
    switch (gMomentTempleTeam.Ask(u.MapNumber, u.m_Index).value_or(-1))
    {
    case 0:
        return 404;
    case 1:
        return 405;
    default:
        return look;
    }
}

void SendLifeRefills(const OBJECT_DATA& u)
{
    GCReFillSend(u.m_Index, static_cast<int>(u.Life), 0xFF, 0, u.Shield);
    GCReFillSend(u.m_Index, static_cast<int>(u.MaxLife + u.AddLife), 0xFE, 0, u.MaxShield + u.AddShield);
}
} // namespace

int gObjCheckTransformRing(int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& u = gObj[index];
    if (u.Type != OBJ_USER || u.pInventory == nullptr)
        return 0;
    const int look = TempleLook(u, LookOfRings(u));
    const int old = u.SkinClass;
    if (old >= 0 && old == look)
        return 0;
    if (old == 41 && look != 41)
    {
        u.AddLife = 0;
        SendLifeRefills(u);
    }
    if (old == 372 && look != 372)
    {
        u.AddLife = 0;
        gMomentFiguresDue.Raise(index);
        SendLifeRefills(u);
    }
    if (old == 374 && look != 374)
    {
        for (int32_t* figure : {&u.DamageLeftMax, &u.DamageLeftMin, &u.DamageRightMax, &u.DamageRightMin,
                                &u.MagicDamageMin, &u.MagicDamageMax})
            *figure -= 20;
    }
    u.SkinClass = look;
    gObjViewportListProtocolCreate(&u);
    if (rules::IsCastleSiegeServer())
        gMomentSideMarkDue.Raise(index);
    const uint8_t frame[5] = {0xC1, 0x05, 0xB8, 0x01, u.KillCounter};
    ClientPacketSend(index, frame, sizeof(frame));
    return 1;
}
