// Where a monster may go and how it gets there: roaming around its start cell, the cell from which it
// reaches its target, the cell next to a follower's owner, and the walk handed to the move handler.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/map.h"
#include "world/data/rule_values.h"
#include "world/wire/walk_directions.h"

#include <cmath>
#include <optional>

namespace
{
constexpr uint8_t kAnyBlock = MAP_ATTR_SAFE | MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID;
constexpr uint8_t kStandBlock = MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID;
constexpr int kKanturuLeash = 30;

bool InsideMap(int map, int x, int y)
{
    return IsValidMapNumber(map) && x >= 0 && y >= 0 && x < MapC[map].Width() && y < MapC[map].Height();
}

uint8_t CellAt(int map, int x, int y)
{
    return IsValidMapNumber(map) ? MapC[map].GetCellAttribute(x, y) : uint8_t{MAP_ATTR_WALL};
}

int WithinEventDistance(const OBJECT_DATA& o, int x, int y, int distance)
{
    const int d = EuclidCells(x - o.StartX, y - o.StartY);
    return d >= 1 && d <= distance ? 1 : 0;
}

// The approach cell's test: free enough for the class, and the target inside the roaming distance.
bool ApproachCellFits(OBJECT_DATA& o, const OBJECT_DATA& t, int x, int y)
{
    const uint8_t attr = CellAt(o.MapNumber, x, y);
    const bool free = o.Class == 249 ? (attr & MAP_ATTR_OCCUPIED) == 0 : (attr & kAnyBlock) == 0;
    return free && gObjMonsterCheckMoveRange(&o, t.X, t.Y) != 0;
}

int ShiftToward(int from, int to, int reach)
{
    if (from < to)
        return to - reach;
    if (from > to)
        return to + reach;
    return to;
}

bool InSight(const OBJECT_DATA& o, int index)
{
    bool seen = false;
    ForEachSeen(o, [&](const VIEWPORT_ENTRY& e, OBJECT_DATA&) { seen = seen || e.index == index; });
    return seen;
}
} // namespace

int gObjMonsterCheckMoveRange(OBJECT_DATA* lpObj, int x, int y)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    const MonsterSpawnSpot* spot = gObjSpawnSpot(o);
    const bool fromTable = spot != nullptr;
    if (gObjMonsterMood(o) == MONSTER_MOOD_CHASING)
        return 1;
    if (!fromTable && (InClassRange(o.Class, 647, 650) || InClassRange(o.Class, 653, 657) ||
                       InClassRange(o.Class, 674, 677)))
        return 1;
    if (const std::optional<int> distance = gMomentMonsterRoamDistance.Ask(o))
        return WithinEventDistance(o, x, y, *distance);
    if (!rules::IsCastleSiegeServer() && (o.MapNumber == 39 || o.MapNumber == 58) && !fromTable)
    {
        if (InClassRange(o.Class, 459, 462))
            return 0;
        const int d = EuclidCells(x - o.StartX, y - o.StartY);
        if (d > kKanturuLeash)
        {
            gLog.LogAdd("[ KANTURU/RAKLION ][ Debug - m_PosNum ] Fail %s(Index:%d) X%d-Y%d -> X%d-Y%d(%d)", o.Name,
                        o.Class, o.StartX, o.StartY, x, y, d);
            return 0;
        }
        return 1;
    }
    if (spot == nullptr || spot->Distance == 0)
        return 0;
    return EuclidCells(x - o.StartX, y - o.StartY) <= spot->Distance ? 1 : 0;
}

void gObjMonsterRoam(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (IsHeldByBuff(o) || !IsMapInRange(o.MapNumber))
        return;
    o.ActionDelay = 1000;
    const int span = 2 * o.MoveRange + 1;
    for (int i = 0; i < 10; ++i)
    {
        const int x = static_cast<uint8_t>(o.X - o.MoveRange + platform::rand() % span);
        const int y = static_cast<uint8_t>(o.Y - o.MoveRange + platform::rand() % span);
        if (gObjMonsterCheckMoveRange(lpObj, x, y) == 0)
            continue;
        const uint8_t attr = CellAt(o.MapNumber, x, y);
        if (IsGuardClass(o.Class))
        {
            if ((attr & MAP_ATTR_OCCUPIED) != 0)
                continue;
            o.ActionDelay = 3000;
        }
        else
        {
            if ((attr & kAnyBlock) != 0)
                continue;
            o.TargetNumber = -1;
            o.ActionDelay = 500;
            o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
            gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
        }
        o.MoveTargetX = static_cast<int16_t>(x);
        o.MoveTargetY = static_cast<int16_t>(y);
        o.ActionFlags |= MONSTER_ACT_MOVING;
        return;
    }
}

int gObjMonsterPickApproachCell(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    // A monster that may not move, or is held, has no cell to go to.
    if (o.MoveRange == 0 || HasAnyBuff(o, {57, 61, 72, 146, 147, 241}))
        return 0;
    const OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (!IsMapInRange(o.MapNumber) || t == nullptr || t->Teleport != 0 || !InSight(o, t->m_Index))
        return 0;
    const int reach = gObjMonsterReach(o);
    const int x = ShiftToward(o.X, t->X, reach);
    const int y = ShiftToward(o.Y, t->Y, reach);
    if (InsideMap(o.MapNumber, x, y))
    {
        if (!ApproachCellFits(o, *t, x, y))
            return 0;
        o.MoveTargetX = static_cast<int16_t>(x);
        o.MoveTargetY = static_cast<int16_t>(y);
        return 1;
    }
    const int first = MonsterDirectionTo(o.X - t->X, o.Y - t->Y);
    for (int i = 0; i < 7; ++i)
    {
        const WalkDirection& d = DirectionTable[(first + i) % 8];
        const int nx = t->X + d.dx;
        const int ny = t->Y + d.dy;
        if (InsideMap(o.MapNumber, nx, ny) && ApproachCellFits(o, *t, nx, ny))
        {
            o.MoveTargetX = static_cast<int16_t>(nx);
            o.MoveTargetY = static_cast<int16_t>(ny);
            return 1;
        }
    }
    return 0;
}

int gObjMonsterPickCellNear(OBJECT_DATA* lpObj, int x, int y, int& outX, int& outY)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    const int map = o.MapNumber;
    const int reach = gObjMonsterReach(o);
    const int cx = ShiftToward(o.X, x, reach);
    const int cy = ShiftToward(o.Y, y, reach);
    if (InsideMap(map, cx, cy) && cx >= 1 && cy >= 1 && cx <= 255 && cy <= 255)
    {
        const uint8_t attr = CellAt(map, cx, cy);
        const uint8_t forbidden = o.Attribute < 100 ? kAnyBlock : kStandBlock;
        if ((attr & kStandBlock) == 0 && (attr & forbidden) == 0)
        {
            outX = cx;
            outY = cy;
            return 1;
        }
    }
    const int first = MonsterDirectionTo(o.X - x, o.Y - y);
    for (int i = 0; i < 7; ++i)
    {
        const WalkDirection& d = DirectionTable[(first + i) % 8];
        const int nx = x + d.dx;
        const int ny = y + d.dy;
        if (InsideMap(map, nx, ny) && (CellAt(map, nx, ny) & kAnyBlock) == 0)
        {
            outX = nx;
            outY = ny;
            return 1;
        }
    }
    return 0;
}

int gObjMonsterMoveStep(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    if (IsHeldByBuff(o) || !IsMapInRange(o.MapNumber))
        return 0;
    PathRecord path;
    MapClass& map = MapC[o.MapNumber];
    const bool found = o.IsInHerd != 0 ? map.FindHerdMovePath(o.X, o.Y, o.MoveTargetX, o.MoveTargetY, path) != 0
                                       : map.FindMovePath(o.X, o.Y, o.MoveTargetX, o.MoveTargetY, path) != 0;
    if (!found || path.Count < 2)
        return 0;
    // The move handler stores the path, moves the occupied mark to its end and shows the walk.
    MonsterWalkRequest(o, path);
    return 1;
}
