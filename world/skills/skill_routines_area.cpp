// The area routines of the duration road: strikes around the caster, at the target point, in a frustum, the
// curses, the area strike at a point with its limits, and the pulsed area of skill 225.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/cell_queries.h"
#include "world/objects/map.h"
#include "world/objects/object_messages.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"

#include <cstdlib>

using namespace routine;

namespace
{
constexpr int kPulseMessage = 59;
constexpr int kFirstPulseStep = 59;
constexpr int kLastQueuedPulseStep = 64;
constexpr int kPoisonBuff = 55;
constexpr int kSlowBuff = 56;

// The request's point, read as unsigned bytes.
int PointX(const SkillCall& call)
{
    return static_cast<uint8_t>(call.x);
}

int PointY(const SkillCall& call)
{
    return static_cast<uint8_t>(call.y);
}

int ReachOf(const SkillCall& call)
{
    return gMagicDamage.GetSkillDistance(SkillOf(call));
}

bool InSquare(const OBJECT_DATA& c, int x, int y, int r)
{
    return std::abs(c.X - x) <= r && std::abs(c.Y - y) <= r;
}

bool Exempt100To110Or689(const OBJECT_DATA& c)
{
    return (c.Class >= 100 && c.Class <= 110) || c.Class == 689;
}

// The guild-war opponent test of a caster that may be a summoned monster: its owner fights in its place.
bool WarOpponentOfCaster(const OBJECT_DATA& k, const OBJECT_DATA& c)
{
    const OBJECT_DATA* self = &k;
    if (k.Type == OBJ_MONSTER && gObjIndexInRange(k.SummonIndex))
        self = &gObj[k.SummonIndex];
    return IsGuildWarTarget(*self, c);
}

// Rule A without the classes 678-680: the squares of skills 223 and 224 and the point of skill 232.
bool PlainAreaTarget(const OBJECT_DATA& k, const OBJECT_DATA& c, int kind, int target)
{
    return IsUnownedMonsterEntry(c, kind) || c.m_Index == target || c.m_Index == k.DuelPartner ||
           IsSiegeCaseTarget(c) || WarOpponentOfCaster(k, c);
}

bool IsEventMapOfSkill230(int map)
{
    return (map >= 18 && map <= 23) || (map >= 45 && map <= 50) || map == 53 || map == 97;
}

bool Around230Target(const OBJECT_DATA& k, const OBJECT_DATA& c, int kind, int target)
{
    if (c.m_Index == target || c.m_Index == k.DuelPartner || IsUnownedMonsterEntry(c, kind) || IsGateClass(c.Class))
        return true;
    if (k.Type == OBJ_MONSTER && c.Type == OBJ_USER)
        return true;
    if (IsEventMapOfSkill230(k.MapNumber) || gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR ||
        IsSiegeCaseTarget(c))
        return true;
    return WarOpponentOfCaster(k, c);
}

// The candidates of the area strike at a point.
bool AreaPointTarget(const OBJECT_DATA& k, const OBJECT_DATA& c, int kind, int target)
{
    if (IsUnownedMonsterEntry(c, kind) || c.m_Index == target || c.m_Index == k.DuelPartner || IsSiegeCaseTarget(c))
        return true;
    const bool siegeAlly =
        c.Type != OBJ_NPC && k.MapNumber == SIEGE_MAP && gWorldState.castleSiege.State == SIEGE_STATE_STARTSIEGE;
    return !siegeAlly && (IsGateClass(c.Class) || IsGuildWarTarget(k, c));
}

// Skill 38 of class 561: the gate classes and the users near both the point and the target.
void PoisonCloud561(OBJECT_DATA& k, const SkillCall& call)
{
    OBJECT_DATA* t = At(call.target);
    if (t == nullptr)
        return;
    const int x = PointX(call);
    const int y = PointY(call);
    ForEachSeenBy(k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& c) {
        const bool kind = IsGateClass(c.Class) || (entry.type == OBJ_USER && !HasOwner(c));
        if (!kind || &c == &k || PointDistance(c, x, y) >= 8 || PointDistance(c, t->X, t->Y) > 3)
            return true;
        DelayedHit(k, c.m_Index, 38, platform::rand() % 500);
        if (gObjHasBuffEffect(&c, kPoisonBuff))
            return true;
        const int resistance = c.Resistance[1];
        if (resistance == 255 || (resistance > 0 && platform::rand() % (resistance + 1) != 0))
            return true;
        c.LastAttacker = &k;
        AddBuff(c, kPoisonBuff, 19, 3, 0, 0, 20);
        return true;
    });
}

// The strike of a taken candidate of the area at a point.
void StrikeTaken(OBJECT_DATA& k, OBJECT_DATA& c, CMagicInf* slot, int skill, int delay)
{
    if (delay != 0)
    {
        if (skill == 237 && k.Class == 561 && !gObjHasBuffEffect(&c, kSlowBuff))
        {
            c.ExtraActionDelay = 800;
            c.DelayLevel = 1;
            c.LastAttacker = &k;
            AddBuff(c, kSlowBuff, 0, 0, 0, 0, 3);
        }
        DelayedHit(k, c.m_Index, skill, delay);
        return;
    }
    if (skill != 264 && skill != 270)
    {
        Hit(k, c, slot, 1);
        return;
    }
    if (skill == 270 && IsValidMapNumber(c.MapNumber) &&
        (MapC[c.MapNumber].GetCellAttribute(c.X, c.Y) & MAP_ATTR_SAFE) == 0 && platform::rand() % 100 <= 9)
    {
        const int value = c.Type == OBJ_MONSTER ? 50 : c.Type == OBJ_USER ? 10 : 0;
        AddBuff(c, 132, 75, value, 0, 0, 10);
    }
    for (int hit = 1; hit <= 4; ++hit)
        Hit(k, c, slot, hit == 1 ? 1 : 0, 0, hit);
}

// The shape of most area routines: every candidate of the rule that passes the test gets the action; 1, or 0
// without a caster.
template <class Test, class Act> int EachCandidate(const SkillCall& call, TargetRule rule, Test test, Act act)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    ForEachCandidate(*k, kAllEntries, call.target, rule, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (test(*k, c))
            act(*k, c);
        return true;
    });
    return 1;
}
} // namespace

void CObjUseSkill::SkillAreaAtPoint(int caster, CMagicInf* skill, int x, int y, int target, int radius, int delay)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return;
    const int number = skill->m_Skill;
    if (gMagicDamage.GetSkillDistance(number) < PointDistance(*k, x, y))
        return;
    const int soft = number == 237 ? 8 : 4;
    const int hard = soft + 4;
    int counted = 0;
    ForEachSeenBy(*k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& c) {
        if (!AreaPointTarget(*k, c, entry.type, target) || c.Live == 0 || !InSquare(c, x, y, radius))
            return true;
        c.LastAttacker = k;
        ++counted;
        const bool taken = counted <= soft || (counted <= hard && platform::rand() % 2 == 1);
        if (taken)
            StrikeTaken(*k, c, skill, number, delay);
        return true;
    });
}

void CObjUseSkill::SkillPulseArea(int caster, CMagicInf* skill, int x, int y, int target, int step)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return;
    if (step == kFirstPulseStep)
        Announce(*k, 225, target);
    SkillAreaAtPoint(caster, skill, x, y, target, 3, 0);
    if (step <= kLastQueuedPulseStep)
        gObjQueueMessage(k, kPulseMessage, target, 1000, step * 65536 + y * 256 + x);
}

int SkillPoisonCloud(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    if (k->Class == 561)
    {
        PoisonCloud561(*k, call);
        return 1;
    }
    return EachCandidate(
        call, IsTargetRuleA,
        [&](OBJECT_DATA&, OBJECT_DATA& c) { return PointDistance(c, PointX(call), PointY(call)) <= 3; },
        [](OBJECT_DATA& caster, OBJECT_DATA& c) { DelayedHit(caster, c.m_Index, 38, platform::rand() % 500); });
}

int SkillPointBlast(const SkillCall& call)
{
    const int reach = ReachOf(call);
    return EachCandidate(
        call, IsTargetRuleA,
        [&](OBJECT_DATA&, OBJECT_DATA& c) { return PointDistance(c, PointX(call), PointY(call)) <= reach; },
        [&](OBJECT_DATA& k, OBJECT_DATA& c) { Hit(k, c, call.skill, 1); });
}

int SkillAroundHit(const SkillCall& call)
{
    const int reach = ReachOf(call);
    return EachCandidate(
        call, IsTargetRuleA, [&](OBJECT_DATA& k, OBJECT_DATA& c) { return Distance(k, c) <= reach; },
        [&](OBJECT_DATA& k, OBJECT_DATA& c) { Hit(k, c, call.skill, 0, call.combo); });
}

int SkillAroundDelayed(const SkillCall& call)
{
    const int reach = ReachOf(call);
    return EachCandidate(
        call, IsTargetRuleA, [&](OBJECT_DATA& k, OBJECT_DATA& c) { return Distance(k, c) <= reach; },
        [&](OBJECT_DATA& k, OBJECT_DATA& c) { DelayedHit(k, c.m_Index, SkillOf(call), 500, call.combo); });
}

int SkillAngleFrustum(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    gObjSetDirectionFrustum(static_cast<uint8_t>(call.targetPos), k->m_Index);
    int inside = 0;
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (gObjIsPointInFrustum(c.X, c.Y, k->m_Index) == 0)
            return true;
        ++inside;
        if (inside <= 5 || platform::rand() % 2 == 1)
            Hit(*k, c, call.skill, 1);
        return true;
    });
    return 1;
}

int SkillRideStrike(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    if (IsUser(*k))
    {
        if (k->pInventory == nullptr || k->RidePetSlot == 0 || k->RidePetBuffCode == -1)
            return 0;
        const CItem& mount = k->pInventory[k->RidePetSlot];
        if (mount.m_Code != 6660 || mount.m_Durability <= 0)
            return 0;
    }
    Announce(*k, 62, k->m_Index);
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleB, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (!Exempt100To110Or689(c) && Distance(*k, c) < 5)
            DelayedHit(*k, c.m_Index, 62, 500);
        return true;
    });
    return 1;
}

int SkillNearFive(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || k->Level < 300)
        return 0;
    int queued = 0;
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (Exempt100To110Or689(c) || Distance(*k, c) > 5)
            return true;
        if (c.m_Index == call.target || queued < 5)
        {
            DelayedHit(*k, c.m_Index, 76, 300, 0, 53);
            ++queued;
        }
        return true;
    });
    return 1;
}

int SkillDelayed214(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    Announce(*k, 214, call.target);
    if (At(call.target) != nullptr)
        DelayedHit(*k, call.target, 214, 700);
    return 1;
}

int SkillCurse(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    const int skill = SkillOf(call);
    Announce(*k, skill, call.target);
    const int allMaps = skill == 221 ? gConfigArdo.WeaknessSkillUseAllMap : gConfigArdo.InnovationSkillUseAllMap;
    int queued = 0;
    ForEachCandidate(*k, kShortWalk, call.target, allMaps == 1 ? IsTargetRuleD : IsTargetRuleC,
                     [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
                         if (Distance(*k, c) > 6)
                             return true;
                         DelayedHit(*k, c.m_Index, skill, 700);
                         return ++queued < 5;
                     });
    return 1;
}

namespace
{
int Square(const SkillCall& call, bool needsTarget)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || (needsTarget && At(call.target) == nullptr))
        return 0;
    const int skill = SkillOf(call);
    Announce(*k, skill, call.target);
    return EachCandidate(
        call, PlainAreaTarget,
        [&](OBJECT_DATA&, OBJECT_DATA& c) { return InSquare(c, PointX(call), PointY(call), 2); },
        [skill](OBJECT_DATA& caster, OBJECT_DATA& c) { DelayedHit(caster, c.m_Index, skill, 1000); });
}
} // namespace

int SkillSquare223(const SkillCall& call)
{
    return Square(call, false);
}

int SkillSquare224(const SkillCall& call)
{
    return Square(call, true);
}

int SkillPulse(const SkillCall& call)
{
    CObjUseSkill::SkillPulseArea(call.caster, call.skill, PointX(call), PointY(call), call.target, kFirstPulseStep);
    return 1;
}

int SkillAround230(const SkillCall& call)
{
    return EachCandidate(
        call, Around230Target, [](OBJECT_DATA& k, OBJECT_DATA& c) { return Distance(k, c) <= 6; },
        [](OBJECT_DATA& k, OBJECT_DATA& c) { DelayedHit(k, c.m_Index, 230, 300); });
}

int SkillPoint232(const SkillCall& call)
{
    return EachCandidate(
        call, PlainAreaTarget,
        [&](OBJECT_DATA&, OBJECT_DATA& c) { return PointDistance(c, PointX(call), PointY(call)) < 3; },
        [&](OBJECT_DATA& k, OBJECT_DATA& c) {
            DelayedHit(k, c.m_Index, 232, 400, call.combo);
            if (call.combo != 0)
                Announce(k, 59, k.m_Index);
        });
}

int SkillAreaPoint237(const SkillCall& call)
{
    CObjUseSkill::SkillAreaAtPoint(call.caster, call.skill, PointX(call), PointY(call), call.target, 6, 400);
    return 1;
}

int SkillDoppelganger239(const SkillCall& call)
{
    if (At(call.caster) == nullptr)
        return 0;
    gMomentEventKillerSkill.Raise(call.caster, SkillOf(call), call.target);
    return 1;
}
