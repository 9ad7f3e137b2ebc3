// The use of master skills: the routine table of the master skill numbers and the attack routines of the first
// half of the family.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_routines.h"
#include "world/skills/skill_routines.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using namespace mls;

struct MasterRoutineRow
{
    std::array<int16_t, 6> skills; // 0 ends the list
    SkillRoutine routine;
};

// Every master skill number with a routine; any other number (a passive skill among them) does nothing.
const MasterRoutineRow kMasterRoutines[] = {
    {{326, 327, 328}, MLS_KnightStrike},
    {{329}, MLS_Strike},
    {{330, 332, 481}, MLS_AreaAttack},
    {{331, 333}, MLS_AreaDelayedAttack},
    {{336}, MLS_FrustumAttack},
    {{337}, MLS_PointSquareAttack},
    {{339}, MLS_FrustumWoundAttack},
    {{340}, MLS_PointSquareStun},
    {{342}, MLS_FrustumWoundStunAttack},
    {{343}, MLS_PointSquareStunSlow},
    {{344, 346}, MLS_PointDoubleHit},
    {{356}, MLS_SwellLife},
    {{360}, MLS_SwellLifeStrengthen},
    {{363}, MLS_SwellLifeMastery},
    {{379, 384, 389, 480, 489}, MLS_UserTargetAttack},
    {{380}, MLS_WizardMagicBuff},
    {{383}, MLS_WizardMagicBuffStrengthen},
    {{387}, MLS_PointCircleDelayedAttack},
    {{390, 394, 424, 564, 566}, MLS_TargetAttack},
    {{391}, MLS_PointCircleAttack},
    {{392}, MLS_Nova},
    {{393}, MLS_PointCircleStunAttack},
    {{403}, WizardMagicDefenseStrengthener},
    {{404}, WizardMagicDefensePrificiency},
    {{406}, WizardMagicDefenseMastery},
    {{411, 431}, MLS_FanRaysAttack},
    {{413}, MLS_Healing},
    {{417}, MLS_SkillDefense},
    {{420}, MLS_SkillAttack},
    {{422}, MLS_SkillStrengthenAttack},
    {{423}, MLS_SkillStrengthenDefense},
    {{425}, MLS_Cure},
    {{426, 429}, MLS_PartyHealing},
    {{427, 434}, MLS_StrikeAnnounced},
    {{430}, MLS_Bless},
    {{432}, MLS_SummonMonster},
    {{433}, MLS_BlessStrengthen},
    {{441}, MLS_InfinityArrow},
    {{454}, MLS_ReachTargetAttack},
    {{455}, MLS_ChainStrike},
    {{456}, MLS_NearAreaDelayedAttack},
    {{458, 462}, MLS_ReachTargetDelayedAttack},
    {{459}, MLS_WeaknessArea},
    {{460}, MLS_InnovationArea},
    {{461, 463}, MLS_AttackRateDown},
    {{469, 470, 472}, MLS_WizardManaBuff},
    {{479}, MLS_GladiatorStrike},
    {{482}, MLS_DirectionFrustumAttack},
    {{491}, MLS_StunStrike},
    {{492, 494}, MLS_TrapezoidDoubleHit},
    {{495, 497}, MLS_NearDoubleHit},
    {{496}, MLS_WidePointSquareAttack},
    {{508, 514}, MLS_TargetSplashAttack},
    {{509}, MLS_SpearAttack},
    {{511}, MLS_CriticalDamageBuff},
    {{512, 516}, MLS_RiderQuake},
    {{515}, MLS_CriticalDamageBuffStrengthen},
    {{517}, MLS_CriticalDamageBuffMastery},
    {{519}, MLS_ElectHitBoxAttack},
    {{521, 524}, MLS_LordDefenseLifeBuff},
    {{522}, MLS_CriticalDamagePartyBuff},
    {{523}, MLS_RectangleDelayedAttack},
    {{551, 552, 554, 555, 558, 562}, MLS_MonkBarrage},
    {{559, 563}, MLS_OrdinaryMarks},
    {{560, 561}, MLS_TargetSquareBarrage},
    {{565}, MLS_TimedBuff166},
    {{567}, MLS_TimedBuff167},
    {{569, 573}, MLS_RageFighterPartyBuff},
    {{572}, MLS_RageFighterBlockBuff},
    {{575}, MLS_RageFighterSelfBuff},
    {{631}, MLS_OrdinaryStrike},
    {{632, 633}, MLS_KnightDefenseLifeBuff},
    {{642}, MLS_SummonSkillMonster},
    {{651}, MLS_ShadowStep},
    {{652}, MLS_Evasion},
    {{661, 662}, MLS_Paralyze},
    {{687, 690}, MLS_TargetDelayedAttack},
    {{688, 691, 692, 694, 695}, MLS_Barrage},
    {{693}, MLS_Obsidian},
    {{696, 697, 698}, MLS_NearAreaStunAttack},
    {{699}, MLS_OrdinaryShiningPeak},
    {{700, 701}, MLS_ArmorBreaker},
    {{703, 706}, MLS_TimedBuff221},
    {{708, 709, 710}, MLS_Wrath},
};

SkillRoutine FindRoutine(int skill)
{
    for (const MasterRoutineRow& row : kMasterRoutines)
        if (std::find(row.skills.begin(), row.skills.end(), skill) != row.skills.end())
            return row.routine;
    return nullptr;
}

constexpr int kRidePetCode = 6660;
constexpr int kSummonSkill = 432;
constexpr int kExemptFromNearHits = 689;

// The caster and its chosen target, both in the table; false when either is missing.
bool Pair(const SkillCall& c, OBJECT_DATA*& caster, OBJECT_DATA*& target)
{
    caster = At(c.caster);
    target = At(c.target);
    return caster != nullptr && target != nullptr;
}

// A direct attack on the chosen target by a caster the test lets through.
int StrikeTarget(const SkillCall& c, bool (*casterOk)(const OBJECT_DATA&), bool message, int combo, bool announce)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!ObjectInPlay(c) || !Pair(c, k, t) || !casterOk(*k))
        return 0;
    Attack(*k, *t, c.skill, message, combo);
    if (announce)
        Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    return 1;
}

bool AnyUser(const OBJECT_DATA& o)
{
    return IsUser(o);
}
bool KnightUser(const OBJECT_DATA& o)
{
    return IsUser(o) && o.Class == 1;
}
bool GladiatorUser(const OBJECT_DATA& o)
{
    return IsUser(o) && o.Class == 3;
}

} // namespace

// The distance from the caster to a point with the routines' rule, compared with the skill's reach.
bool mls::PointInReach(const OBJECT_DATA& k, const SkillCall& c)
{
    return CellDistance(k.X, k.Y, c.x, c.y) <= SkillDistance(c.skill);
}

// The point routines: candidates near (x, y); the first `sure` and up to `drawn` on a draw get the hit.
int mls::PointSquare(const SkillCall& c, int half, int sure, int drawn, HitStep hit)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !PointInReach(*k, c))
        return 0;
    const auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return InSquare(o, c.x, c.y, half);
    });
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        OBJECT_DATA& o = *candidates[i];
        o.LastAttacker = k;
        if (Picked(static_cast<int>(i), sure, drawn))
            hit(*k, o, c);
    }
    return 1;
}

// The frustum routines of 336, 339 and 342: three passes, the later two with one chance in three.
int mls::FrustumPasses(const SkillCall& c, bool widened, HitStep afterHit)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!Pair(c, k, t))
        return 0;
    SetSkillFrustum(k->m_Index, SkillAngleToward(*k, *t), 1.5, SkillDistance(c.skill) + 1);
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    if (widened && IsUser(*k) && gMomentPvpAllowed.Ask(k, t).value_or(1) == 0)
        return 1;
    const bool everyone = widened && gConfigread.NonPK == 0 && g_GensSystem.IsMapBattleZone(k->MapNumber);
    for (int pass = 0; pass < 3; ++pass)
    {
        ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA& o) {
            if (!everyone && !IsTargetRuleA(*k, o, e.type, c.target))
                return true;
            if (gObjIsPointInFrustum(o.X, o.Y, k->m_Index) == 0 || (pass > 0 && platform::rand() % 3 != 0))
                return true;
            if (widened)
                o.LastAttacker = k;
            Attack(*k, o, c.skill, false, c.combo);
            if (afterHit != nullptr)
                afterHit(*k, o, c);
            return true;
        });
    }
    return 1;
}
int CMasterLevelSkillTreeSystem::UseMasterSkill(int caster, int target, CMagicInf* skill, int combo, int x, int y,
                                                int targetPos)
{
    if (!gObjIndexInRange(caster) || skill == nullptr || Script().GetLua() == nullptr)
        return 0;
    const OBJECT_DATA& k = gObj[caster];
    SkillCall call{caster, target, skill, combo, x, y, 0, targetPos};
    if (skill->m_Skill == kSummonSkill)
    {
        call.x = k.X - 1;
        call.y = k.Y + 1;
    }
    else if ((skill->m_Skill == 560 || skill->m_Skill == 561) && gObjIndexInRange(target))
    {
        call.x = gObj[target].X;
        call.y = gObj[target].Y;
    }
    const SkillRoutine routine = FindRoutine(skill->m_Skill);
    // A number without a routine (a passive skill sent as a use) did nothing and costs nothing.
    return routine != nullptr ? routine(call) : 0;
}

int MLS_KnightStrike(const SkillCall& c)
{
    return StrikeTarget(c, KnightUser, false, c.combo, false);
}

int MLS_Strike(const SkillCall& c)
{
    return StrikeTarget(c, AnyUser, false, c.combo, false);
}

int MLS_GladiatorStrike(const SkillCall& c)
{
    return StrikeTarget(c, GladiatorUser, false, 0, false);
}

int MLS_StrikeAnnounced(const SkillCall& c)
{
    return StrikeTarget(c, AnyUser, true, c.combo, true);
}

int MLS_UserTargetAttack(const SkillCall& c)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!Pair(c, k, t) || !IsUser(*k))
        return 0;
    Attack(*k, *t, c.skill, true, 0);
    return 1;
}

int MLS_TargetAttack(const SkillCall& c)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!Pair(c, k, t))
        return 0;
    Attack(*k, *t, c.skill, true, 0);
    return 1;
}

namespace
{
std::vector<OBJECT_DATA*> WithinReach(OBJECT_DATA& k, const SkillCall& c, int reach)
{
    return AreaCandidates(k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return gObjCalDistance(&k, &o) <= reach;
    });
}
} // namespace

int MLS_AreaAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    for (OBJECT_DATA* o : WithinReach(*k, c, SkillDistance(c.skill)))
        Attack(*k, *o, c.skill, false, c.combo);
    return 1;
}

int MLS_AreaDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    for (OBJECT_DATA* o : WithinReach(*k, c, SkillDistance(c.skill)))
        DelayedHit(*k, *o, c.skill, 50, 500, c.combo);
    return 1;
}

int MLS_FrustumAttack(const SkillCall& c)
{
    return FrustumPasses(c, false, nullptr);
}

int MLS_FrustumWoundAttack(const SkillCall& c)
{
    return FrustumPasses(c, true, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        if (Value(call.skill) <= static_cast<float>(Roll100()))
            return;
        gObjRemoveBuffEffect(&o, 137);
        AddBuff(o, 137, 18, (k.Strength + k.AddStrength) / 10, 0, 0, 10);
    });
}

int MLS_PointSquareAttack(const SkillCall& c)
{
    return PointSquare(c, 3, 4, 8, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        DelayedHit(k, o, call.skill, 50, 500, 0);
    });
}

int MLS_PointDoubleHit(const SkillCall& c)
{
    return PointSquare(c, 2, 4, 8, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        DelayedHit(k, o, call.skill, 60, 1000, call.combo);
        DelayedHit(k, o, call.skill, 50, 1500, 0);
    });
}

namespace
{
std::vector<OBJECT_DATA*> AroundPoint(OBJECT_DATA& k, const SkillCall& c, int radius, bool below)
{
    return AreaCandidates(k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        const int d = CellDistance(o.X, o.Y, c.x, c.y);
        return below ? d < radius : d <= radius;
    });
}
} // namespace

int MLS_PointCircleDelayedAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k))
        return 0;
    for (OBJECT_DATA* o : AroundPoint(*k, c, 3, false))
        DelayedHit(*k, *o, c.skill, 50, platform::rand() % 500, 0);
    return 1;
}

int MLS_PointCircleAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    for (OBJECT_DATA* o : AroundPoint(*k, c, 3, false))
        Attack(*k, *o, c.skill, true, 0);
    return 1;
}

int MLS_DirectionFrustumAttack(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const int reach = SkillDistance(c.skill);
    SetSkillFrustum(k->m_Index, static_cast<uint8_t>(c.targetPos) * 360 / 255, reach + 1, reach + 1);
    const auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return gObjIsPointInFrustum(o.X, o.Y, k->m_Index) != 0 && gObjCalDistance(k, &o) <= reach;
    });
    for (size_t i = 0; i < candidates.size(); ++i)
        if (i < 5 || OneInTwo())
            Attack(*k, *candidates[i], c.skill, true, 0);
    return 1;
}

int MLS_NearDoubleHit(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return o.Class != kExemptFromNearHits && gObjCalDistance(k, &o) <= 3;
    });
    if (candidates.size() > 10)
        candidates.resize(10);
    for (OBJECT_DATA* o : candidates)
    {
        DelayedHit(*k, *o, c.skill, 60, 1200, 0);
        DelayedHit(*k, *o, c.skill, 50, 1500, 0);
    }
    return 1;
}

int MLS_TargetSplashAttack(const SkillCall& c)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!Pair(c, k, t))
        return 0;
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    Attack(*k, *t, c.skill, false, 0);
    for (OBJECT_DATA* o : WithinReach(*k, c, 2))
    {
        // In 64 bits: the product must not overflow whatever the generator's range.
        const auto spread = static_cast<int>(static_cast<int64_t>(platform::rand()) * 17 % 300);
        DelayedHit(*k, *o, c.skill, 50, spread + 500, 0);
    }
    return 1;
}

int MLS_SpearAttack(const SkillCall& c)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!Pair(c, k, t))
        return 0;
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    if (k->RightHandSkill66 == 0)
    {
        Attack(*k, *t, c.skill, false, 0);
        return 1;
    }
    const int angle = SkillAngleToward(*k, *t);
    const auto candidates = AreaCandidates(*k, c.target, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& o) {
        return gSkillSpearHitBox.HitCheck(angle, k->X, k->Y, o.X, o.Y) != 0;
    });
    for (OBJECT_DATA* o : candidates)
        Attack(*k, *o, c.skill, false, 0);
    return 1;
}

int MLS_RiderQuake(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->RidePetSlot == 0 || k->RidePetBuffCode == -1 || k->pInventory == nullptr)
        return 0;
    const CItem& mount = k->pInventory[k->RidePetSlot];
    if (mount.m_Code != kRidePetCode || mount.m_Durability <= 0.0f)
        return 0;
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    for (OBJECT_DATA* o : WithinReach(*k, c, 4))
        DelayedHit(*k, *o, c.skill, 50, 500, 0);
    return 1;
}

int MLS_MonkBarrage(const SkillCall& c)
{
    if (!gObjIndexInRange(c.caster))
        return 0;
    MLS_SkillMonkBarrageJustOneTarget(c.caster, c.skill, c.target);
    return 1;
}

void MLS_SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target)
{
    OBJECT_DATA* k = At(attacker);
    if (k == nullptr || skill == nullptr)
        return;
    if (!gObjIndexInRange(target))
    {
        gLog.LogAdd("[InvalidTargetIndex][MLS_SkillMonkBarrageJustOneTarget] Index :%d , AccountID : %s", attacker,
                    k->AccountID);
        return;
    }
    OBJECT_DATA& t = gObj[target];
    const int number = skill->m_Skill;
    const float value = Value(skill);
    int reach = SkillDistance(skill);
    if (number == 563)
        reach += static_cast<int>(value) / 10;

    const VIEWPORT_ENTRY* entry = nullptr;
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA&) {
        if (e.index == target && e.state == 1)
        {
            entry = &e;
            return false;
        }
        return true;
    });
    if (entry == nullptr)
        return;
    if (entry->type == OBJ_USER)
    {
        const bool battleZone = gConfigread.NonPK == 0 && g_GensSystem.IsMapBattleZone(k->MapNumber);
        const bool siege = rules::IsCastleSiegeServer() && t.MapNumber == SIEGE_MAP &&
                           gWorldState.castleSiege.State == SIEGE_STATE_STARTSIEGE;
        if (!battleZone && !siege && IsUser(*k) && gMomentPvpAllowed.Ask(k, &t).value_or(1) == 0)
            return;
    }
    else if (t.Type != OBJ_USER && t.Class != 707)
    {
        const bool gate = t.Class >= 678 && t.Class <= 680;
        if (t.Type == OBJ_MONSTER && gObjIndexInRange(t.SummonIndex) && !IsGuildWarTarget(*k, t) && !gate)
            return;
        if (t.Type != OBJ_MONSTER && t.SummonIndex != -1)
            return;
    }
    if (CellDistance(k->X, k->Y, t.X, t.Y) >= reach)
        return;

    int count = 0;
    if (number == 551 || number == 554 || number == 558 || number == 562)
        count = 5;
    else if (number == 552 || number == 555 || number == 559 || number == 563)
        count = 3;
    const int r = Roll100();
    const auto v = static_cast<int>(value);
    switch (number)
    {
    case 551:
    case 554:
        if (r <= (number == 551 ? 10 : v + 10))
            AddBuff(t, 76, 29, 5, 0, 0, 10);
        break;
    case 552:
    case 555:
        if (r <= (number == 552 ? 10 : v + 10))
            AddBuff(t, 58, 23, 10, 0, 0, 10);
        break;
    case 558:
    case 562:
        if (r <= 40 && !OnSafeCell(t))
        {
            t.LastAttacker = k;
            t.MoveDelayTime = 1000;
            t.MoveDelayFlag = 1;
            AddBuff(t, 86, 20, 0, 0, 0, 10, k->m_Index);
        }
        if (number == 562 && Roll100() <= v)
            AddBuff(t, 158, 18, 100, 0, 0, 10, k->m_Index);
        break;
    default:
        break;
    }
    for (int hit = 1; hit < count; ++hit)
        Attack(*k, t, skill, hit % (count - 1) == 1, 0, hit);
}

int MLS_TargetSquareBarrage(const SkillCall& c)
{
    return PointSquare(c, 3, 4, 8, [](OBJECT_DATA& k, OBJECT_DATA& o, const SkillCall& call) {
        for (int hit = 1; hit <= 4; ++hit)
            Attack(k, o, call.skill, hit == 1, 0, hit);
        if (call.skill->m_Skill == 561 && Value(call.skill) >= static_cast<float>(Roll100()))
            AddBuff(o, 157, 18, 100, 0, 0, 10, k.m_Index);
    });
}

int MLS_OrdinaryMarks(const SkillCall& c)
{
    return SkillMarks(c);
}

int MLS_OrdinaryStrike(const SkillCall& c)
{
    return CObjUseSkill::SkillStrike44(c.caster, c.target, c.skill);
}

int MLS_OrdinaryShiningPeak(const SkillCall& c)
{
    return CObjUseSkill::SkillShiningPeak(c.caster, c.skill, c.target);
}

void CMasterLevelSkillTreeSystem::MLS_FireScreamExplosion(int casterIndex, int targetIndex, CMagicInf* slot)
{
    if (gSkillAdditionInfo.FireScreamSkill == 0 || slot == nullptr)
        return;
    const SkillCall call{casterIndex, targetIndex, slot, 0, 0, 0, 0, 0};
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = nullptr;
    if (!ObjectInPlay(call) || !Pair(call, k, t) || !IsUser(*k) || k->Class != 4)
        return;
    Attack(*k, *t, slot, false, 0);
}

// Message 65 repeats skill 339 as the pulsed area of skill 225 repeats on message 59.
void CObjUseSkill::RepeatAreaSkillStep(int attacker, CMagicInf* skill, int x, int y, int target, int counter)
{
    CObjUseSkill::SkillPulseArea(attacker, skill, x, y, target, counter);
}

void MLS_MultiHitDebuff(int caster, int target)
{
    gMasterLevelSkillTreeSystem.MLS_MultiHitDebuff(caster, target);
}

void MLS_MultiHitDebuffStrengthen(int caster, int target, CMagicInf* skill)
{
    gMasterLevelSkillTreeSystem.MLS_MultiHitDebuffStrengthen(caster, target, skill);
}

void MLS_FireScreamExplosion(int caster, int target, CMagicInf* skill)
{
    gMasterLevelSkillTreeSystem.MLS_FireScreamExplosion(caster, target, skill);
}
