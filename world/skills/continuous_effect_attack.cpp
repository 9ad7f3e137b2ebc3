#include "world/skills/continuous_effect_attack.h"

#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/data/object_grid.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cmath>

CContinuousEffectAttackManager gContinuousEffectAttackManager;

namespace
{
constexpr int kAreaReach = 15;
constexpr int kWaveBuff = 231;

struct Point
{
    uint8_t x;
    uint8_t y;
};

// The four wave points of tick m: along the axes for an odd direction, along the diagonals for an even one.
void WavePoints(const CEffectAttackInfo& a, int m, Point (&points)[4])
{
    const int x = a.CenterX;
    const int y = a.CenterY;
    auto at = [](int px, int py) { return Point{static_cast<uint8_t>(px), static_cast<uint8_t>(py)}; };
    if (a.Direction % 2 != 0)
    {
        points[0] = at(x + m, y);
        points[1] = at(x - m, y);
        points[2] = at(x, y + m);
        points[3] = at(x, y - m);
    }
    else
    {
        points[0] = at(x + m, y + m);
        points[1] = at(x - m, y - m);
        points[2] = at(x - m, y + m);
        points[3] = at(x + m, y - m);
    }
}

// The point's cell and its eight neighbours.
bool Touches(const OBJECT_DATA& u, Point p)
{
    const int ux = static_cast<uint8_t>(u.X);
    const int uy = static_cast<uint8_t>(u.Y);
    if (ux == p.x && uy == p.y)
        return true;
    const double dx = ux - p.x;
    const double dy = uy - p.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < 2;
}

bool LeftTheArea(const CEffectAttackInfo& a, const OBJECT_DATA& o)
{
    return (o.STATE == OBJ_STATE_CREATED && o.Live == 0) || o.Connected == PLAYER_EMPTY ||
           o.STATE == OBJ_STATE_DEAD_OUT_OF_SIGHT || o.STATE == OBJ_STATE_LEAVING || o.Teleport != 0 ||
           !a.IsInArea(o.MapNumber, o.X, o.Y);
}

bool MayJoin(const CEffectAttackInfo& a, const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING &&
           (o.STATE == OBJ_STATE_CREATED || o.STATE == OBJ_STATE_PRESENT) && o.Live == 1 &&
           a.IsInArea(o.MapNumber, o.X, o.Y);
}

void ClearHits(CEffectAttackInfo& a)
{
    std::fill(std::begin(a.HitIndex), std::end(a.HitIndex), -1);
    std::fill(std::begin(a.HitCount), std::end(a.HitCount), 0);
}

void Close(CEffectAttackInfo& a)
{
    a.Active = 0;
    a.Clear();
}
} // namespace

void CEffectAttackInfo::Clear()
{
    std::fill(std::begin(Users), std::end(Users), EffectAreaUser{});
    ClearHits(*this);
}

bool CEffectAttackInfo::IsInArea(int map, int x, int y) const
{
    if (map != MapNumber || x < CenterX - kAreaReach || x > CenterX + kAreaReach || y < CenterY - kAreaReach ||
        y > CenterY + kAreaReach)
        return false;
    for (int k = 0; k < 4; ++k)
    {
        const int p = (k + 3) % 4;
        const int64_t side = static_cast<int64_t>(PolygonY[p] - y) * (PolygonX[k] - x) -
                             static_cast<int64_t>(PolygonX[p] - x) * (PolygonY[k] - y);
        if (side < 0)
            return false;
    }
    return true;
}

CEffectAttackInfo* CContinuousEffectAttackManager::Open(int slot)
{
    if (slot < 0 || slot >= EFFECT_AREA_SLOTS || Areas[slot].Active == 0)
        return nullptr;
    return &Areas[slot];
}

void CContinuousEffectAttackManager::StartEffect(OBJECT_DATA* caster)
{
    if (caster == nullptr)
        return;
    for (int slot = 0; slot < EFFECT_AREA_SLOTS; ++slot)
    {
        CEffectAttackInfo& a = Areas[slot];
        if (a.Active != 0)
            continue;
        a.Active = 1;
        a.CasterIndex = caster->m_Index;
        a.Direction = caster->Dir;
        a.TickCount = 0;
        a.CenterX = static_cast<uint8_t>(caster->X);
        a.CenterY = static_cast<uint8_t>(caster->Y);
        a.MapNumber = static_cast<int16_t>(caster->MapNumber);
        std::copy(std::begin(caster->DirFrustumX), std::end(caster->DirFrustumX), std::begin(a.PolygonX));
        std::copy(std::begin(caster->DirFrustumY), std::end(caster->DirFrustumY), std::begin(a.PolygonY));
        a.Clear();
        AddUsers(slot);
        return;
    }
}

void CContinuousEffectAttackManager::CheckUsers(int slot)
{
    CEffectAttackInfo* a = Open(slot);
    if (a == nullptr)
        return;
    for (EffectAreaUser& entry : a->Users)
        if (entry.State == 1 && gObjIndexInRange(entry.Index) && LeftTheArea(*a, gObj[entry.Index]))
            entry = EffectAreaUser{};
}

void CContinuousEffectAttackManager::AddUsers(int slot)
{
    CEffectAttackInfo* a = Open(slot);
    if (a == nullptr || gObj == nullptr)
        return;
    const auto join = [&](int index) {
        if (!MayJoin(*a, gObj[index]))
            return;
        const bool held = std::any_of(std::begin(a->Users), std::end(a->Users),
                                      [&](const EffectAreaUser& e) { return e.State == 1 && e.Index == index; });
        if (held)
            return;
        for (EffectAreaUser& entry : a->Users)
        {
            if (entry.State == 0)
            {
                entry = EffectAreaUser{1, static_cast<int16_t>(index), OBJ_USER};
                break;
            }
        }
    };
    const int last = std::min(gConfigread.TotalObjectCount, ObjectTableCount());
    gObjGrid.ForEachNearInOrder(a->MapNumber, a->CenterX, a->CenterY, kAreaReach, gConfigread.FirstUserIndex, last,
                                join);
}

void CContinuousEffectAttackManager::Touch(CEffectAttackInfo& a, OBJECT_DATA& u)
{
    int position = -1;
    for (int i = 0; i < EFFECT_AREA_USERS; ++i)
    {
        if (a.HitIndex[i] == u.m_Index)
        {
            if (a.HitCount[i] >= 2)
                return;
            position = i;
            break;
        }
    }
    if (position < 0)
    {
        const auto free = std::find(std::begin(a.HitIndex), std::end(a.HitIndex), -1);
        if (free == std::end(a.HitIndex))
            return;
        position = static_cast<int>(free - std::begin(a.HitIndex));
        a.HitIndex[position] = u.m_Index;
    }
    ++a.HitCount[position];
    if (!gObjIndexInRange(a.CasterIndex))
        return;
    gMomentAttackDue.Raise(&gObj[a.CasterIndex], &u, nullptr, 0, 0, static_cast<int>(u.Life * 30 / 100), 0, 0, 0, 0);
    if (gObjCanReceiveBuff(&u, kWaveBuff))
        gObjAddBuffEffect(&u, kWaveBuff, 0, 0, 0, 0, 2, 0, -1);
}

void CContinuousEffectAttackManager::Tick(int slot)
{
    CEffectAttackInfo* a = Open(slot);
    if (a == nullptr)
        return;
    const int m = a->TickCount;
    a->TickCount = m + 1;
    Point points[4] = {};
    WavePoints(*a, m, points);
    for (EffectAreaUser& entry : a->Users)
    {
        if (entry.State != 1 || !gObjIndexInRange(entry.Index))
            continue;
        // Every point of the wave is tested for every user; a user is hit at most twice a tick.
        OBJECT_DATA& u = gObj[entry.Index];
        for (const Point& p : points)
            if (Touches(u, p))
                Touch(*a, u);
        if (m >= EFFECT_AREA_LAST_TICK)
        {
            Close(*a);
            return;
        }
    }
    // An area nobody stands in closes on its ninth tick too, so it cannot keep its slot.
    if (m >= EFFECT_AREA_LAST_TICK)
    {
        Close(*a);
        return;
    }
    ClearHits(*a);
}
