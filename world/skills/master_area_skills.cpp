// The attack routines of the second half of the master skills: stuns at a point and in a frustum, the charged
// nova, rays, chains, near areas, the curses of the summoner, hit boxes and single-target barrages.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/skills/stun.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/attack_checks.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_routines.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use.h"

#include <cmath>
#include <vector>

namespace
{
using namespace mls;

constexpr int kNovaStartTarget = 395;
constexpr int kStunBuff = 61;
constexpr int kHoldBuff = 146;

// The hold of the point and strike skills: the buff, and the target stops where it stands.
void Hold(OBJECT_DATA& caster, OBJECT_DATA& o, int seconds, bool lastAttacker)
{
    AddBuff(o, kHoldBuff, 0, 0, 0, 0, seconds);
    if (lastAttacker)
        o.LastAttacker = &caster;
    ClearWalk(o);
    SetDown(o);
}

void PointStunHit(OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& c, float holdChance)
{
    DelayedHit(k, o, c.skill, 50, 500, 0);
    if (holdChance >= static_cast<float>(Roll100()))
        Hold(k, o, 3, false);
}

std::vector<OBJECT_DATA*> InFrustum(OBJECT_DATA& k, const SkillCall& c, int reach)
{
    return AreaCandidates(k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return gObjIsPointInFrustum(o.X, o.Y, k.m_Index) != 0 && (reach < 0 || gObjCalDistance(&k, &o) <= reach);
    });
}

// The caster's seen-by entry of an object in state 1, or null.
const VIEWPORT_ENTRY* SeenEntry(OBJECT_DATA& caster, int target, int* position = nullptr)
{
    const VIEWPORT_ENTRY* found = nullptr;
    ForEachSeenBy(caster, MAX_VIEWPORT, [&](int pos, const VIEWPORT_ENTRY& e, OBJECT_DATA&) {
        if (e.index != target || e.state != 1)
            return true;
        found = &e;
        if (position != nullptr)
            *position = pos;
        return false;
    });
    return found;
}

// The object that answers for the caster in a guild war: a summon's owner, else the caster itself.
OBJECT_DATA& OwnerOf(OBJECT_DATA& caster)
{
    if (caster.Type != OBJ_USER && gObjIndexInRange(caster.SummonIndex))
        return gObj[caster.SummonIndex];
    return caster;
}
} // namespace

int MLS_PointSquareStun(const SkillCall& c)
{
    return PointSquare(c, 3, 4, 8, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        PointStunHit(k, o, call, Value(call.skill));
    });
}

int MLS_PointSquareStunSlow(const SkillCall& c)
{
    return PointSquare(c, 3, 4, 8, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        PointStunHit(k, o, call, gMasterLevelSkillTreeSystem.GetBrandSkillValue(&k, call.skill->m_Skill, 1));
        if (Value(call.skill) >= static_cast<float>(Roll100()) && !gObjHasBuffEffect(&o, 141))
            AddBuff(o, 141, 79, 0, 0, 0, 5);
    });
}

int MLS_WidePointSquareAttack(const SkillCall& c)
{
    return PointSquare(c, 6, 8, 12, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        DelayedHit(k, o, call.skill, 50, 400, 0);
    });
}

int MLS_FrustumWoundStunAttack(const SkillCall& c)
{
    return FrustumPasses(c, true, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        const int parent = gMasterLevelSkillTreeSystem.GetParentSkill1(k.Class, call.skill->m_Skill);
        if (HeldValue(&k, parent) >= static_cast<float>(Roll100()))
        {
            gObjRemoveBuffEffect(&o, 137);
            AddBuff(o, 137, 18, (k.Strength + k.AddStrength) / 10, 0, 0, 10);
        }
        const int s = static_cast<int>(Value(call.skill)) - attack::StunResistanceOf(o);
        if (s >= Roll100())
            attack::StunUnlessResisted(k, o, 2, k.m_Index);
    });
}

int MLS_Nova(const SkillCall& c)
{
    if (c.target == kNovaStartTarget)
    {
        gMasterLevelSkillTreeSystem.MLS_NovaStart(c.caster);
        return 1;
    }
    return gMasterLevelSkillTreeSystem.MLS_NovaRelease(c.caster, c.target, c.skill);
}

void CMasterLevelSkillTreeSystem::MLS_NovaStart(int casterIndex)
{
    OBJECT_DATA* k = At(casterIndex);
    if (k == nullptr || !IsUser(*k) || k->lpUserData == nullptr)
        return;
    DrainSkillState& charge = k->lpUserData->DrainSkillB;
    if (charge.Active != 0)
    {
        gLog.LogAdd("[%s][%s] [MLS] Nova skill already casted", k->AccountID, k->Name);
        return;
    }
    charge.StartTick = GetTickCount();
    charge.Active = 1;
    charge.Stage = 0;
    Announce(*k, kNovaStartTarget, k->m_Index, 1);
}

int CMasterLevelSkillTreeSystem::MLS_NovaRelease(int casterIndex, int targetIndex, CMagicInf* slot)
{
    OBJECT_DATA* k = At(casterIndex);
    if (k == nullptr || slot == nullptr)
        return 0;
    DrainSkillState* charge = k->lpUserData != nullptr ? &k->lpUserData->DrainSkillB : nullptr;
    if (charge == nullptr || charge->Active == 0)
    {
        gLog.LogAdd("[%s][%s] [MLS] Nova skill didn't cast", k->AccountID, k->Name);
        return 0;
    }
    charge->Active = 0;
    charge->StartTick = 0;
    const int reach = SkillDistance(slot);
    for (OBJECT_DATA* o : AreaCandidates(*k, targetIndex, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
             return gObjCalDistance(k, &o) <= reach;
         }))
        DelayedHit(*k, *o, slot, 50, 600, 0);
    Announce(*k, slot->m_Skill, k->m_Index, 1);
    return 1;
}

int MLS_PointCircleStunAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return CellDistance(o.X, o.Y, c.x, c.y) < 4;
    });
    for (OBJECT_DATA* o : candidates)
    {
        Attack(*k, *o, c.skill, true, 0);
        if (Value(c.skill) >= static_cast<float>(Roll100()))
            Hold(*k, *o, 3, true);
    }
    return 1;
}

int MLS_FanRaysAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    SetSkillFrustumByDirection(k->m_Index, c.targetPos, 6, 7, 1, 0);
    const int heading = static_cast<uint8_t>(c.targetPos) * 360 / 255;
    struct End
    {
        int x;
        int y;
    } ends[5];
    const int offsets[5] = {40, 20, 0, -20, -40};
    for (int i = 0; i < 5; ++i)
    {
        const double radians = (heading + offsets[i]) * 3.14159265358979 / 180.0;
        ends[i].x = k->X + static_cast<int>(-6.0 * std::sin(radians));
        ends[i].y = k->Y + static_cast<int>(6.0 * std::cos(radians));
    }
    for (OBJECT_DATA* o : InFrustum(*k, c, -1))
    {
        for (const End& e : ends)
        {
            const int cross = (e.x - k->X) * (o->Y - k->Y) - (e.y - k->Y) * (o->X - k->X);
            if (cross >= -4 && cross <= 4)
                Attack(*k, *o, c.skill, true, 0);
        }
    }
    return 1;
}

int MLS_ReachTargetAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    if (SeenEntry(*k, t->m_Index) == nullptr)
        return 1;
    const bool counts = IsUnownedMonsterEntry(*t, t->Type) || t->m_Index == k->DuelPartner || IsEventFightMap(k->MapNumber) ||
                        IsSiegeCaseTarget(*t) || IsGateClass(t->Class) || IsGuildWarTarget(*k, *t);
    if (counts && gObjIsSkillInReach(c.caster, c.target, c.skill->m_Skill) != 0)
        Attack(*k, *t, c.skill, true, 0);
    return 1;
}

int MLS_ChainStrike(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    if (gObjIsSkillInReach(c.caster, c.target, c.skill->m_Skill) == 0)
        return 1;
    OBJECT_DATA* second = nullptr;
    OBJECT_DATA* third = nullptr;
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA& o) {
        const bool counts = o.m_Index == t->m_Index || IsTargetRuleABase(*k, o, e.type, c.target);
        if (!counts || o.Type != OBJ_MONSTER)
            return true;
        if (InSquare(o, t->X, t->Y, 1))
        {
            second = &o;
            return third == nullptr;
        }
        if (InSquare(o, t->X, t->Y, 2))
        {
            third = &o;
            return second == nullptr;
        }
        return true;
    });
    if (second == nullptr)
        second = third = t;
    else if (third == nullptr)
        third = second;
    const OBJECT_DATA* order[3] = {t, second, third};
    const int number = c.skill->m_Skill;
    uint8_t frame[16] = {0xC1, 0x10, 0xBF, 0x0A, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number),
                         static_cast<uint8_t>(k->m_Index), static_cast<uint8_t>(k->m_Index >> 8), 3, 0};
    for (int i = 0; i < 3; ++i)
    {
        frame[10 + 2 * i] = static_cast<uint8_t>(order[i]->m_Index);
        frame[11 + 2 * i] = static_cast<uint8_t>(order[i]->m_Index >> 8);
    }
    if (IsUser(*k))
        ClientPacketSend(k->m_Index, frame, sizeof(frame));
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA&) {
        if (e.type == OBJ_USER)
            ClientPacketSend(e.index, frame, sizeof(frame));
        return true;
    });
    for (int i = 0; i < 3; ++i)
        DelayedHit(*k, *order[i], c.skill, 50, 200 * (i + 1), i + 1);
    return 1;
}

int MLS_NearAreaDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    // The guild war counts for the caster's owner against the entry itself (its owner for a summon).
    OBJECT_DATA& owner = OwnerOf(*k);
    const bool everyone = IsEventFightMap(k->MapNumber) || gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR;
    const auto candidates = SeenBy(*k, MAX_VIEWPORT, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        if (gObjCalDistance(k, &o) > 6)
            return false;
        return everyone || IsUnownedMonsterEntry(o, o.Type) || o.m_Index == c.target || o.m_Index == k->DuelPartner ||
               (k->Type == OBJ_MONSTER && o.Type == OBJ_USER) || IsSiegeCaseTarget(o) || IsGateClass(o.Class) ||
               IsGuildWarTarget(owner, o);
    });
    for (OBJECT_DATA* o : candidates)
        DelayedHit(*k, *o, c.skill, 50, 300, 0);
    return 1;
}

int MLS_ReachTargetDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    const VIEWPORT_ENTRY* e = SeenEntry(*k, t->m_Index);
    if (e != nullptr && IsTargetRuleABase(*k, *t, e->type, c.target) &&
        gObjIsSkillInReach(c.caster, c.target, c.skill->m_Skill) != 0)
        DelayedHit(*k, *t, c.skill, 50, 700, 0);
    return 1;
}

namespace
{
int CurseArea(const SkillCall& c, int allMaps)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    Announce(*k, c.skill->m_Skill, c.target, 1);
    std::vector<OBJECT_DATA*> candidates;
    if (allMaps == 1)
    {
        candidates = SeenBy(*k, MAX_VIEWPORT - 1, [&](const VIEWPORT_ENTRY& e, OBJECT_DATA& o) {
            return o.STATE == OBJ_STATE_PRESENT && IsTargetRuleABase(*k, o, e.type, c.target) &&
                   gObjCalDistance(k, &o) <= 4;
        });
    }
    else
    {
        const bool eventMap = IsEventFightMap(k->MapNumber);
        candidates = SeenBy(*k, MAX_VIEWPORT, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
            const bool counts = IsUnownedMonsterEntry(o, o.Type) || o.m_Index == k->DuelPartner || IsSiegeCaseTarget(o) ||
                                (eventMap ? true : IsGateClass(o.Class) || IsGuildWarTarget(*k, o));
            return counts && gObjCalDistance(k, &o) <= 4;
        });
    }
    if (candidates.size() > 5)
        candidates.resize(5);
    for (OBJECT_DATA* o : candidates)
        DelayedHit(*k, *o, c.skill, 50, 700, 0);
    return 1;
}
} // namespace

int MLS_WeaknessArea(const SkillCall& c)
{
    return CurseArea(c, gConfigArdo.WeaknessSkillUseAllMap);
}

int MLS_InnovationArea(const SkillCall& c)
{
    return CurseArea(c, gConfigArdo.InnovationSkillUseAllMap);
}

int MLS_StunStrike(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr || !IsUser(*k))
        return 0;
    Attack(*k, *t, c.skill, true, 0);
    if (Value(c.skill) >= static_cast<float>(Roll100()) && !OnSafeCell(*k))
        Hold(*k, *t, 5, true);
    return 1;
}

int MLS_TrapezoidDoubleHit(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    SetSkillFrustumByDirection(k->m_Index, c.targetPos, 2, 4, 5, 0);
    const auto candidates = InFrustum(*k, c, SkillDistance(c.skill));
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (i >= 8 && !OneInTwo())
            continue;
        Attack(*k, *candidates[i], c.skill, true, 0);
        Attack(*k, *candidates[i], c.skill, true, 0);
    }
    return 1;
}

void CMasterLevelSkillTreeSystem::MLS_MultiHitDebuffStrengthen(int casterIndex, int targetIndex, CMagicInf* slot)
{
    OBJECT_DATA* k = At(casterIndex);
    OBJECT_DATA* t = At(targetIndex);
    if (k == nullptr || t == nullptr || slot == nullptr || !IsUser(*k) || k->Class != 3 || Roll100() >= 45)
        return;
    AddBuff(*t, 164, 23, static_cast<int>(Value(slot)), 0, 0, 10);
    Announce(*k, slot->m_Skill, t->m_Index, 1);
}

int MLS_ElectHitBoxAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const int angle = SkillAngleFromTargetPos(c.targetPos);
    const auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return gSkillElectHitBox.HitCheck(angle, k->X, k->Y, o.X, o.Y) != 0;
    });
    for (OBJECT_DATA* o : candidates)
        DelayedHit(*k, *o, c.skill, 50, 500, 0);
    if (!candidates.empty())
        CObjUseSkill::PayPartyCost(c.caster);
    return 1;
}

int MLS_RectangleDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    SetSkillFrustumByDirection(k->m_Index, c.targetPos, 1.5, 6, 1.5, 0);
    const auto candidates = InFrustum(*k, c, -1);
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        OBJECT_DATA& o = *candidates[i];
        if (Picked(static_cast<int>(i), 8, static_cast<int>(candidates.size())))
            DelayedHit(*k, o, c.skill, 50, 200, 0);
        if (gObjIndexInRange(c.target) && o.m_Index == c.target)
            DelayedHit(*k, o, c.skill, 50, 300, 0);
    }
    return 1;
}

int MLS_TargetDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    DelayedHit(*k, *t, c.skill, 50, 400, 0);
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    return 1;
}

int MLS_Barrage(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    MLS_SkillBarrageJustOneTarget(c.caster, c.skill, c.target);
    const int number = c.skill->m_Skill;
    if (number == 688 || number == 691 || gObjIndexInRange(c.target))
        Announce(*k, number, c.target, 1);
    return 1;
}

void MLS_SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target)
{
    if (!gObjIndexInRange(attacker))
    {
        // The caster's slot is not an object: there is no account to name.
        gLog.LogAdd("[InvalidIndex][MLS_SkillBarrageJustOneTarget] Index :%d, AccountID : %s ", attacker, "");
        return;
    }
    OBJECT_DATA& k = gObj[attacker];
    if (!gObjIndexInRange(target))
    {
        gLog.LogAdd("[InvalidTargetIndex][MLS_SkillBarrageJustOneTarget] Index :%d , AccountID : %s ", attacker,
                    k.AccountID);
        return;
    }
    if (skill == nullptr)
        return;
    int position = -1;
    if (SeenEntry(k, target, &position) == nullptr || !CObjUseSkill::IsAreaSkillTarget(&k, target, position))
        return;
    OBJECT_DATA& t = gObj[target];
    const int number = skill->m_Skill;
    if (gObjCalDistance(&k, &t) > (number == 695 ? 4 : 3))
        return;
    gMasterLevelSkillTreeSystem.MLS_BarrageStun(&k, &t, skill);
    const int count = number == 688 ? 2 : 3;
    for (int hit = 1; hit <= count; ++hit)
        Attack(k, t, skill, hit == count, 0, hit);
}

void CMasterLevelSkillTreeSystem::MLS_BarrageStun(OBJECT_DATA* caster, OBJECT_DATA* target, CMagicInf* slot)
{
    if (caster == nullptr || target == nullptr || slot == nullptr || (slot->m_Skill != 694 && slot->m_Skill != 695))
        return;
    const float v = GetSkillValueAt(694, slot->m_Level);
    if (v > 0 && v > static_cast<float>(Roll100()))
        AddBuff(*target, kStunBuff, 0, 0, 0, 0, 3, caster->m_Index);
}

int MLS_NearAreaStunAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const int number = c.skill->m_Skill;
    const int reach = number == 698 ? 4 : 3;
    std::vector<OBJECT_DATA*> candidates;
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int pos, const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        if (CObjUseSkill::IsAreaSkillTarget(k, c.target, pos) && gObjCalDistance(k, &o) <= reach)
            candidates.push_back(&o);
        return candidates.size() < 10;
    });
    const bool stuns = (number == 697 || number == 698) && gConfigArdo.StunGrowLancerSkill == 0;
    const float stun = gMasterLevelSkillTreeSystem.GetSkillValueAt(697, c.skill->m_Level);
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (!Picked(static_cast<int>(i), 4, static_cast<int>(candidates.size())))
            continue;
        OBJECT_DATA& o = *candidates[i];
        DelayedHit(*k, o, c.skill, 50, 200, 0);
        if (stuns && stun * 100 >= static_cast<float>(platform::rand() % 10000))
            AddBuff(o, kStunBuff, 0, 0, 0, 0, 3);
    }
    return 1;
}
