#include "world/skills/skill_targeting.h"

#include "world/data/world_state.h"
#include "world/base/config_read.h"
#include "world/objects/geometry.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/data/skills/magic_damage.h"
#include "world/skills/skill_use.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kDegreesPerRadian = 180.0 / 3.141592741012573;

bool Unowned(const OBJECT_DATA& o)
{
    return !gObjIndexInRange(o.SummonIndex);
}

bool UnownedMonster(const OBJECT_DATA& o, int kind)
{
    return kind == OBJ_MONSTER && Unowned(o);
}

// The object that stands for a candidate in a guild war: a summon's owner.
const OBJECT_DATA& WarStandIn(const OBJECT_DATA& c)
{
    if (c.Type == OBJ_MONSTER && gObjIndexInRange(c.SummonIndex))
        return gObj[c.SummonIndex];
    return c;
}

bool GuildWar(const OBJECT_DATA& caster, const OBJECT_DATA& candidate)
{
    return gObjIsGuildWarOpponent(&caster, &WarStandIn(candidate));
}

bool SiegeBattleHere(const OBJECT_DATA& candidate)
{
    return rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == SIEGE_STATE_STARTSIEGE &&
           candidate.MapNumber == SIEGE_MAP && candidate.Type != OBJ_NPC;
}

bool OtherSideOrFriendlyFire(const OBJECT_DATA& caster, const OBJECT_DATA& candidate)
{
    return gWorldState.castleSiege.FriendlyFire != 0 ||
           CastleSiegeSideOf(candidate.m_Index) != CastleSiegeSideOf(caster.m_Index);
}

bool IsEventMap(int map)
{
    return (map >= 18 && map <= 23) || (map >= 45 && map <= 50) || map == 53 || map == 97;
}

// Rule A without its siege case.
bool RuleABase(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return UnownedMonster(c, kind) || c.m_Index == chosenTarget || c.m_Index == caster.DuelPartner ||
           IsGateClass(c.Class) || GuildWar(caster, c);
}

int Truncated(double value)
{
    return static_cast<int>(value);
}

int Wrapped(int angle)
{
    return angle < 0 ? angle + 360 : angle;
}

// The fan's distance: 0 on the reference cell, else the Euclidean distance truncated.
int FanDistance(int dx, int dy)
{
    return dx == 0 && dy == 0 ? 0 : Truncated(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

struct Offset
{
    int dx;
    int dy;
};

struct BandCells
{
    int code;
    Offset cells[6];
};

const BandCells kBands[] = {
    {1, {{0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}}},
    {2, {{2, 0}, {4, 0}, {1, -1}, {3, -1}, {2, -2}, {1, -3}}},
    {3, {{0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {1, 2}}},
    {4, {{0, -2}, {0, -4}, {-1, -1}, {-1, -3}, {-2, -2}, {-3, -1}}},
    {6, {{2, 0}, {4, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 1}}},
    {7, {{0, 0}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}}},
    {8, {{0, 2}, {0, 4}, {-1, 1}, {-1, 3}, {-2, 2}, {-3, 1}}},
    {9, {{0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}}},
};

struct FanRefs
{
    int code;
    bool hasP1;
    Offset p1, p2, p3;
};

const FanRefs kFans[] = {
    {1, true, {0, -2}, {-1, -3}, {1, -3}},  {2, false, {0, 0}, {3, -1}, {1, -3}},
    {3, true, {2, 0}, {3, 1}, {3, -1}},     {4, false, {0, 0}, {-3, -1}, {-1, -3}},
    {6, false, {0, 0}, {1, 3}, {3, 1}},     {7, true, {-2, 0}, {-3, 1}, {-3, -1}},
    {8, false, {0, 0}, {-3, 1}, {-1, 3}},   {9, true, {0, 2}, {-1, 3}, {1, 3}},
};

bool InBand(int code, int dx, int dy)
{
    for (const BandCells& b : kBands)
        if (b.code == code)
            for (const Offset& o : b.cells)
                if (o.dx == dx && o.dy == dy)
                    return true;
    return false;
}

bool InFan(int code, int n, int dx, int dy, int objectDistance)
{
    for (const FanRefs& f : kFans)
    {
        if (f.code != code)
            continue;
        if (f.hasP1 && FanDistance(dx - f.p1.dx, dy - f.p1.dy) <= n + 1)
            return true;
        if (FanDistance(dx - f.p2.dx, dy - f.p2.dy) <= n || FanDistance(dx - f.p3.dx, dy - f.p3.dy) <= n)
            return true;
    }
    return objectDistance <= n;
}

bool OnDiagonal(int n, int dx, int dy, int sign)
{
    for (int i = 1; i < n; ++i)
        if ((dx == -i && dy == sign * i) || (dx == i && dy == -sign * i))
            return true;
    return false;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

bool IsUnownedMonsterEntry(const OBJECT_DATA& candidate, int kind)
{
    return UnownedMonster(candidate, kind);
}

bool IsSiegeCaseTarget(const OBJECT_DATA& candidate)
{
    return SiegeBattleHere(candidate);
}

bool IsGuildWarTarget(const OBJECT_DATA& caster, const OBJECT_DATA& candidate)
{
    return GuildWar(caster, candidate);
}

bool IsTargetRuleABase(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return RuleABase(caster, c, kind, chosenTarget);
}

bool IsGateClass(int monsterClass)
{
    return monsterClass >= 678 && monsterClass <= 680;
}

bool IsTargetRuleA(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return RuleABase(caster, c, kind, chosenTarget) || SiegeBattleHere(c);
}

bool IsTargetRuleAPresent(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return c.STATE == OBJ_STATE_PRESENT && IsTargetRuleA(caster, c, kind, chosenTarget);
}

bool IsTargetRuleB(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return RuleABase(caster, c, kind, chosenTarget) || (SiegeBattleHere(c) && OtherSideOrFriendlyFire(caster, c));
}

bool IsTargetRuleC(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int /*chosenTarget*/)
{
    if (UnownedMonster(c, kind))
        return true;
    if (c.m_Index == caster.DuelPartner || IsEventMap(caster.MapNumber) ||
        gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
        return true;
    return SiegeBattleHere(c) && OtherSideOrFriendlyFire(caster, c);
}

bool IsTargetRuleD(const OBJECT_DATA& caster, const OBJECT_DATA& c, int kind, int chosenTarget)
{
    return c.STATE == OBJ_STATE_PRESENT && RuleABase(caster, c, kind, chosenTarget);
}

bool IsTargetRuleE(const OBJECT_DATA& caster, const OBJECT_DATA& c, int chosenTarget)
{
    if ((c.Class >= 100 && c.Class <= 110) || c.STATE != OBJ_STATE_PRESENT)
        return false;
    if ((c.Type == OBJ_MONSTER && Unowned(c)) || c.m_Index == chosenTarget || c.m_Index == caster.DuelPartner)
        return true;
    if (caster.Type == OBJ_MONSTER && c.Type == OBJ_USER)
        return true;
    return IsGateClass(c.Class) || GuildWar(caster, c);
}

int SkillAngleToward(const OBJECT_DATA& caster, const OBJECT_DATA& target)
{
    const double radians = std::atan2(static_cast<double>(caster.Y - target.Y), static_cast<double>(caster.X - target.X));
    return Wrapped(Truncated(radians * kDegreesPerRadian + 90.0));
}

int SkillAngleFromTargetPos(int targetPos)
{
    const auto p = static_cast<uint8_t>(targetPos);
    const double radians = std::atan2(static_cast<double>(8 - (p >> 4)), static_cast<double>(8 - (p & 15)));
    return Wrapped(Truncated(radians * kDegreesPerRadian + 90.0));
}

namespace
{
// The four corners in local coordinates turned by the angle (degrees) about the object's cell.
void SetFrustumCorners(int index, double angle, const float (&corners)[4][2])
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const float radians = static_cast<float>(angle / kDegreesPerRadian);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (int i = 0; i < 4; ++i)
    {
        const float x = corners[i][0];
        const float y = corners[i][1];
        o.DirFrustumX[i] = static_cast<int32_t>(c * x - s * y) + o.X;
        o.DirFrustumY[i] = static_cast<int32_t>(s * x + c * y) + o.Y;
    }
}
} // namespace

void SetSkillFrustum(int index, double angle, double halfWidth, double length)
{
    const float corners[4][2] = {{static_cast<float>(-halfWidth), static_cast<float>(length)},
                                 {static_cast<float>(halfWidth), static_cast<float>(length)},
                                 {1.0f, 0.0f},
                                 {-1.0f, 0.0f}};
    SetFrustumCorners(index, angle, corners);
}

void SetSkillFrustumByDirection(int index, int directionByte, double nearHalfWidth, double nearLength,
                                double farHalfWidth, double farLength)
{
    const float corners[4][2] = {{static_cast<float>(-nearHalfWidth), static_cast<float>(nearLength)},
                                 {static_cast<float>(nearHalfWidth), static_cast<float>(nearLength)},
                                 {static_cast<float>(farHalfWidth), static_cast<float>(farLength)},
                                 {static_cast<float>(-farHalfWidth), static_cast<float>(farLength)}};
    SetFrustumCorners(index, static_cast<uint8_t>(directionByte) * 360 / 255, corners);
}

std::vector<OBJECT_DATA*> PartyMembersNear(OBJECT_DATA& caster, int distance)
{
    constexpr int kPartySlots = 5;
    std::vector<OBJECT_DATA*> members;
    if (caster.PartyNumber < 0 || !gParty.IsParty(caster.PartyNumber))
    {
        members.push_back(&caster);
        return members;
    }
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int index = gParty.GetMemberIndex(caster.PartyNumber, slot);
        if (!gObjIndexInRange(index))
            continue;
        OBJECT_DATA& m = gObj[index];
        if (&m == &caster || (m.MapNumber == caster.MapNumber && gObjCalDistance(&caster, &m) < distance))
            members.push_back(&m);
    }
    if (std::find(members.begin(), members.end(), &caster) == members.end())
        members.push_back(&caster);
    return members;
}

bool CObjUseSkill::IsTargetInSkillPattern(int origin, int candidate, int length, int patternType, int code)
{
    if (!gObjIndexInRange(origin))
        return false;
    if (candidate == origin)
        return true;
    if (!gObjIndexInRange(candidate))
        return false;
    const OBJECT_DATA& o = gObj[origin];
    const OBJECT_DATA& c = gObj[candidate];
    const int dx = c.X - o.X;
    const int dy = c.Y - o.Y;
    const int n = length;
    switch (patternType)
    {
    case 0:
        return dx == 0 && dy != 0 && !(code == 9 && dy == n) && !(code == 1 && dy == -n);
    case 1:
        return dy == 0 && dx != 0 && !(code == 3 && dx == n) && !(code == 7 && dx == -n);
    case 2:
        return OnDiagonal(n, dx, dy, 1) && !(code == 8 && dx == -2 && dy == 2) && !(code == 2 && dx == 2 && dy == -2);
    case 3:
        return OnDiagonal(n, dx, dy, -1) && !(code == 6 && dx == 2 && dy == 2) &&
               !(code == 4 && dx == -2 && dy == -2);
    case 6:
        return gObjCalDistance(&o, &c) <= n;
    case 7:
        return InBand(code, dx, dy);
    case 8:
        return InFan(code, n, dx, dy, gObjCalDistance(&o, &c));
    default:
        return false;
    }
}

int CObjUseSkill::GetDirectionCode(int from, int to)
{
    if (!gObjIndexInRange(from) || !gObjIndexInRange(to))
        return 0;
    const int sx = Sign(gObj[to].X - gObj[from].X);
    const int sy = Sign(gObj[to].Y - gObj[from].Y);
    // The keypad seen with +y up, indexed by the signs of dx and dy.
    static constexpr int kCodes[3][3] = {
        {4, 7, 8}, // dx < 0: dy < 0, 0, > 0
        {1, 8, 9}, // dx = 0 (one cell: 8)
        {2, 3, 6}, // dx > 0
    };
    return kCodes[sx + 1][sy + 1];
}

int CObjUseSkill::GetDirectionSector(int directionByte)
{
    const auto b = static_cast<uint8_t>(directionByte);
    if (b < 16 || b >= 240)
        return 0;
    return (b - 16) / 32 + 1;
}

int CObjUseSkill::DirectionCodeOfByte(int directionByte)
{
    static constexpr int kCodes[8] = {1, 2, 3, 6, 9, 8, 7, 4};
    return kCodes[GetDirectionSector(directionByte)];
}

bool CObjUseSkill::CheckSkillRange(int skill, int x1, int y1, int x2, int y2)
{
    const bool inTable = skill >= 0 && skill < MAX_SKILL;
    if (inTable && gMagicDamage.Row(skill).Distance == 0)
        return false;
    const float reach = inTable ? static_cast<float>(gMagicDamage.Row(skill).Distance) : -1.0f;
    const auto dx = static_cast<float>(x1 - x2);
    const auto dy = static_cast<float>(y1 - y2);
    return std::sqrt(dx * dx + dy * dy) <= reach;
}

bool CObjUseSkill::IsWithinDistance6(int x1, int y1, int x2, int y2)
{
    const auto dx = static_cast<float>(x1 - x2);
    const auto dy = static_cast<float>(y1 - y2);
    return std::sqrt(dx * dx + dy * dy) <= 6.0f;
}

int CObjUseSkill::GetPointDistance(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return 0;
    const auto dx = static_cast<float>(x1 - x2);
    const auto dy = static_cast<float>(y1 - y2);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool CObjUseSkill::CheckSkillTarget(OBJECT_DATA* caster, int candidate, int chosenTarget, int entryKind)
{
    if (caster == nullptr || !gObjIndexInRange(candidate) || entryKind == OBJ_NPC)
        return false;
    const OBJECT_DATA* c = &gObj[candidate];
    if (c->Live == 0 || c->STATE != OBJ_STATE_PRESENT || c->Teleport != 0)
        return false;
    if ((caster->Type == OBJ_MONSTER && entryKind == OBJ_USER) || candidate == chosenTarget)
        return true;
    if (entryKind == OBJ_MONSTER)
    {
        if ((c->Class >= 100 && c->Class <= 110) || c->Class == 523)
            return false;
        if (Unowned(*c))
            return true;
        c = &gObj[c->SummonIndex];
    }
    if (gObjIsGuildWarOpponent(caster, c))
        return true;
    if (c->MapNumber != SIEGE_MAP || gWorldState.castleSiege.State != SIEGE_STATE_STARTSIEGE)
        return false;
    const int casterSide = CastleSiegeSideOf(caster->m_Index);
    const bool sameSide = caster->Type == OBJ_USER && c->Type == OBJ_USER && casterSide != 0 &&
                          casterSide == CastleSiegeSideOf(c->m_Index);
    return !sameSide;
}

bool CObjUseSkill::IsAreaSkillTarget(OBJECT_DATA* caster, int chosenTarget, int entryPosition)
{
    if (caster == nullptr || caster->WatcherList == nullptr || entryPosition < 0 || entryPosition >= MAX_VIEWPORT)
        return false;
    const VIEWPORT_ENTRY& entry = caster->WatcherList[entryPosition];
    if (entry.state == 0 || !gObjIndexInRange(entry.index))
        return false;
    return IsTargetRuleE(*caster, gObj[entry.index], chosenTarget);
}

void CObjUseSkill::SetShapedFrustum(int index, int angleByte, double farHalfWidth, double farDistance,
                                    double nearHalfWidth, double nearDistance)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const float angles[3] = {0.0f, 0.0f, static_cast<float>(static_cast<uint8_t>(angleByte) * 360 / 255)};
    float m[3][4] = {};
    AnglesToMatrix(angles, m);
    const double corners[4][2] = {{-farHalfWidth, farDistance},
                                  {farHalfWidth, farDistance},
                                  {nearHalfWidth, nearDistance},
                                  {-nearHalfWidth, nearDistance}};
    for (int i = 0; i < 4; ++i)
    {
        const double l = corners[i][0];
        const double f = corners[i][1];
        o.DirFrustumX[i] = o.X + static_cast<int32_t>(m[0][0] * l + m[0][1] * f);
        o.DirFrustumY[i] = o.Y + static_cast<int32_t>(m[1][0] * l + m[1][1] * f);
    }
}
