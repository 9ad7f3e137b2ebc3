#include "world/objects/push_back.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/map.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/walk_directions.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kMaxMap = 116;
constexpr int kDarkHorse = 6660;
// One cell: the safe zone, occupied, wall, void and the further terrain bit (every cell off the map too).
constexpr uint8_t kOneCellBlocked = 0x1F;
// Over a distance the occupied bit does not stop the walk.
constexpr uint8_t kDistanceBlocked = 0x1D;

bool RidesDarkHorse(const OBJECT_DATA& o)
{
    return o.pInventory != nullptr && o.RidePetSlot != 0 && o.pInventory[o.RidePetSlot].m_Code == kDarkHorse;
}

bool ContractedToAltar(const OBJECT_DATA& o)
{
    for (const CrywolfAltarRecord& altar : gWorldState.crywolfAltars)
        if (altar.Contractor == o.m_Index)
            return true;
    return false;
}

enum class PushKind
{
    OneCell,
    Distance,
};

// The refusals of both pushes, in their order; the first that holds answers 0.
bool Refused(OBJECT_DATA& o, OBJECT_DATA& attacker, PushKind kind)
{
    const int cls = o.Class;
    const bool user = o.Type == OBJ_USER;
    if (kind == PushKind::OneCell && user && o.MoveProtectSeconds > 0)
        return true;
    if (rules::IsCastleSiegeServer() && user && (o.Authority & 2) != 0)
        return true;
    if (rules::InRange(cls, 131, 134) || rules::InRange(cls, 523, 528) || rules::InRange(cls, 598, 602) || rules::InRange(cls, 627, 631) ||
        rules::InList(cls, {275, 657, 673, 708, 734, 735, 746, 747}))
        return true;
    if (kind == PushKind::Distance && (cls == 286 || cls == 287))
        return true;
    if (rules::IsCastleSiegeServer() && (rules::InList(cls, {277, 278, 283, 288}) || rules::InRange(cls, 215, 219)))
        return true;
    if (rules::IsCastleSiegeServer() && gWorldState.castleSiege.CrownRegistrant == o.m_Index && RidesDarkHorse(o))
        return true;
    if (rules::IsCastleSiegeServer() && (gWorldState.crywolf.EventState == 3 || gWorldState.crywolf.EventState == 4) &&
        user && ContractedToAltar(o))
        return true;
    if (rules::IsCastleSiegeServer() && (rules::InRange(cls, 204, 209) || cls == 348))
        return true;
    if (cls == 204 || rules::InRange(cls, 459, 462))
        return true;
    if (o.MasterEffects.StrongMindRate > 0 && gMomentStrongMindResist.Ask(&attacker, &o).value_or(0) == 1)
        return true;
    return HasBuffInSlots(o, {57, 61, 65, 146, 147, 241});
}

bool MapRefused(const OBJECT_DATA& o, int line)
{
    if (o.MapNumber <= kMaxMap)
        return false;
    gLog.LogAdd("error : %s %d", "user", line);
    return true;
}

uint8_t Attribute(const OBJECT_DATA& o, int x, int y)
{
    return MapC[o.MapNumber].GetCellAttribute(x, y);
}
} // namespace

uint8_t GetDirectionFromDelta(int dx, int dy)
{
    const int column = dx < 0 ? 0 : dx == 0 ? 1 : 2;
    const int row = dy < 0 ? 0 : dy == 0 ? 1 : 2;
    static constexpr uint8_t kBySigns[3][3] = {{0, 7, 6}, {1, 0, 5}, {2, 3, 4}};
    return kBySigns[column][row];
}

int OppositeDirection(int direction)
{
    return direction < 4 ? direction + 4 : direction - 4;
}

int gObjPushBack(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker)
{
    if (lpObj == nullptr || lpAttacker == nullptr || MapRefused(*lpObj, 6822))
        return 0;
    OBJECT_DATA& o = *lpObj;
    if (Refused(o, *lpAttacker, PushKind::OneCell))
        return 0;
    const int facing = lpAttacker->Dir & 7;
    const int direction = platform::rand() % 3 == 0 ? OppositeDirection(facing) : facing;
    const int x = o.X + DirectionTable[direction].dx;
    const int y = o.Y + DirectionTable[direction].dy;
    if ((Attribute(o, x, y) & kOneCellBlocked) != 0)
        return 0;
    o.Rest = 0;
    if (!gObjMoveToCell(o, x, y))
        return 0;
    if (o.Type == OBJ_USER)
        o.PathCount = 0;
    return 1;
}

int gObjPushBackDistance(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker, int cells)
{
    if (lpObj == nullptr || lpAttacker == nullptr || MapRefused(*lpObj, 7078))
        return 0;
    OBJECT_DATA& o = *lpObj;
    if (Refused(o, *lpAttacker, PushKind::Distance))
        return 0;
    int direction = GetDirectionFromDelta(o.X - lpAttacker->X, o.Y - lpAttacker->Y);
    const bool walksFar = o.Class == 1 || o.Class == 3 || o.Class == 4;
    int x = o.X;
    int y = o.Y;
    for (int step = 0; step < cells; ++step)
    {
        if (step >= 2 && !walksFar)
            break;
        const int nx = x + DirectionTable[direction].dx;
        const int ny = y + DirectionTable[direction].dy;
        if ((Attribute(o, nx, ny) & kDistanceBlocked) != 0)
        {
            direction = OppositeDirection(direction);
            continue;
        }
        x = nx;
        y = ny;
    }
    o.Rest = 0;
    return gObjMoveToCell(o, x, y) ? 1 : 0;
}
