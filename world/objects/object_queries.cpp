#include "world/objects/object_queries.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/world_state.h"
#include "world/data/items/box_grid.h"
#include "world/data/inventory_grid.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/wire_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kSiegeBattleState = 7;
constexpr int kCastleGateClass = 277;
constexpr int kElementLightning = 2;
constexpr int kLightningResistBuff = 11;

bool NameEquals(const OBJECT_DATA& o, const char* name)
{
    return std::strncmp(o.Name, name, sizeof(o.Name)) == 0;
}
} // namespace

int gObjFindUserIndexByName(const char* name)
{
    if (name == nullptr || gObj == nullptr)
        return -1;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && NameEquals(gObj[i], name))
            return i;
    return -1;
}

int gObjNameMatches(const char* name, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : index error !! %s %d", "user", 6007);
        return 0;
    }
    if (name == nullptr || gObj[index].Connected != PLAYER_PLAYING)
        return 0;
    return NameEquals(gObj[index], name) ? 1 : 0;
}

namespace
{
int CellDistance(int ax, int ay, int bx, int by)
{
    if (ax == bx && ay == by)
        return 0;
    const float dx = static_cast<float>(ax - bx);
    const float dy = static_cast<float>(ay - by);
    return static_cast<int>(std::sqrt(dy * dy + dx * dx));
}
} // namespace

int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    return a == nullptr || b == nullptr ? 0 : CellDistance(a->X, a->Y, b->X, b->Y);
}

int gObjCalcDistance(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    return a == nullptr || b == nullptr ? 0 : CellDistance(a->TX, a->TY, b->TX, b->TY);
}

int CheckInventoryExtendedRow(int column, int row, int limit)
{
    return InventoryExtendedRow(column, row, limit) ? 1 : 0;
}

int gObjCheckInventoryRowSpan(int index, int row, int height)
{
    if (!gObjIndexInRange(index))
        return 0;
    return InventoryRowSpan(gObj[index].InventoryExpansion, row, height);
}

int gObjCheckWarehouseRowSpan(int index, int row, int height)
{
    if (!gObjIndexInRange(index))
        return 0;
    return WarehouseRowSpanFits(gObj[index].WarehouseExpansion, row, height) ? 1 : 0;
}

int gObjCanCreateGuild(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    const int resets = lpObj->lpUserData != nullptr ? lpObj->lpUserData->Resets : 0;
    return lpObj->Level >= gConfigArdo.GuildCreateLevel && resets >= gConfigArdo.GuildCreateReset &&
                   lpObj->GrandResets >= gConfigArdo.GuildCreateGrandReset
               ? 1
               : 0;
}

int gObjRollResistance(OBJECT_DATA* lpObj, int element)
{
    if (lpObj == nullptr || element < 0 || element >= RESISTANCE_COUNT)
        return 0;
    int r = lpObj->Resistance[element];
    if (r == 255)
        return 1;
    if (r == 0)
        return 0;
    if (element == kElementLightning && gObjIndexInRange(lpObj->m_Index) &&
        HasBuffInSlots(*lpObj, {kLightningResistBuff}))
    {
        // Raised by half, held to the byte: a wrapped value would drop a high resistance near zero.
        r = std::min(r + r * 50 / 100, 255);
    }
    return platform::rand() % (r + 1) != 0 ? 1 : 0;
}

int gObjIsAttackableTarget(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    const OBJECT_DATA& o = *lpObj;
    if (o.Attribute >= 51 && o.Attribute <= 58)
        return 0;
    if (rules::InList(o.Class, {221, 222, 605, 606, 607}))
        return 0;
    if (rules::IsCastleSiegeServer())
    {
        if ((o.Class == kCastleGateClass || o.Class == 283) && gWorldState.castleSiege.State != kSiegeBattleState)
            return 0;
        if (o.Class == kCastleGateClass && o.CastleGateState == 1)
            return 0;
    }
    if ((o.Class >= 100 && o.Class <= 110) || rules::InList(o.Class, {247, 249, 523, 689}))
        return 0;
    if (o.STATE != OBJ_STATE_PRESENT || o.Live == 0 || o.Teleport == 1)
        return 0;
    if (gConfigArdo.EnableAttackBlockInSafeZone != 1)
        return 1;
    const uint8_t attr =
        IsValidMapNumber(o.MapNumber) ? MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) : uint8_t{MAP_ATTR_WALL};
    return (attr & MAP_ATTR_SAFE) == 0 ? 1 : 0;
}
