// The support routines of the first half of the master skills: party and self buffs, the elf's healing and
// buffs, party healing, blessing, curing, a few buffs on a target, the attack-rate debuff and the summon.
#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/data/monsters/monster_act_flags.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/attack_checks.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_routines.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_targeting.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using namespace mls;

constexpr int kPartySlots = 5;

void Recalculate(OBJECT_DATA& o)
{
    gMomentFiguresDue.Raise(o.m_Index);
}

int Energy(const OBJECT_DATA& o)
{
    return o.Energy + o.AddEnergy;
}

// The party bonus of the life buffs: 0 alone, one less than the members gathered.
int PartyBonus(size_t gathered)
{
    return gathered < 2 ? 0 : static_cast<int>(gathered) - 1;
}

// ---- Swell Life ------------------------------------------------------------------------------------------

struct SwellLifeForm
{
    int buff;
    bool mana;        // effect 5 with the mana percentage
    int lifeSteps;    // parents walked for the master part of the life percentage (0: its own value)
    int manaSteps;    // parents walked for the mana percentage (0: its own value)
    bool keepsValue;  // each recipient keeps its value as the BP percent of the buff
};

// The value of the skill's parent `steps` levels up at the level the caster holds it.
float ParentValue(OBJECT_DATA& k, int skill, int steps)
{
    int current = skill;
    for (int i = 0; i < steps; ++i)
        current = gMasterLevelSkillTreeSystem.GetParentSkill1(k.Class, current);
    return current > 0 ? HeldValue(&k, current) : 0.0f;
}

int SwellLifeRoutine(const SkillCall& c, const SwellLifeForm& form)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !UserOrOwned(*k) || (k->Class != 1 && k->Class != 3))
        return 0;
    const KnightSkillSettings& s = gConfigArdo.KnightSkill;
    if (DivisorMissing(s.SwellLifeEffectDiv1, "SwellLife", "SwellLifeEffectDiv1") ||
        DivisorMissing(s.SwellLifeEffectDiv2, "SwellLife", "SwellLifeEffectDiv2"))
        return 0;
    const std::vector<OBJECT_DATA*> members = PartyMembersNear(*k, 10);
    const int bonus = PartyBonus(members.size());
    const int base = bonus + (k->Vitality + k->AddVitality) / s.SwellLifeEffectDiv1 + Energy(*k) / s.SwellLifeEffectDiv2 +
                     s.SwellLifeEffectStart;
    const float own = Value(c.skill);
    double life = base + (form.lifeSteps == 0 ? own : ParentValue(*k, c.skill->m_Skill, form.lifeSteps));
    if (s.SwellLifeEffectMax != 0 && life > s.SwellLifeEffectMax)
        life = s.SwellLifeEffectMax;
    const double mana = bonus + (form.manaSteps == 0 ? own : ParentValue(*k, c.skill->m_Skill, form.manaSteps));
    const int seconds = Energy(*k) / 10 + 60;
    for (OBJECT_DATA* m : members)
    {
        const auto lifeValue = static_cast<int>(m->MaxLife * life / 100);
        const auto manaValue = static_cast<int>(m->MaxMana * mana / 100);
        AddBuff(*m, form.buff, 4, lifeValue, form.mana ? 5 : 0, form.mana ? manaValue : 0, seconds);
        if (form.keepsValue)
            m->MasterEffects.Buff136BPPercent = own;
        Announce(*k, c.skill->m_Skill, m->m_Index, 1);
        Recalculate(*m);
    }
    return 1;
}

// ---- the elf's healing and buffs ---------------------------------------------------------------------------

// The target rule of the elf routines; a bad index is logged under the routine's name.
OBJECT_DATA* ElfTarget(const SkillCall& c, OBJECT_DATA*& caster, const char* routine)
{
    caster = At(c.caster);
    if (caster == nullptr || caster->Class != 2)
        return nullptr;
    if (!gObjIndexInRange(c.target))
    {
        gLog.LogAdd("[UseSkill][%s][%s][%s] Invalid TargetIndex : %d", routine, caster->AccountID, caster->Name,
                    c.target);
        return nullptr;
    }
    OBJECT_DATA& t = gObj[c.target];
    if (!UserOrOwned(t))
        return nullptr;
    if (IsChaosCastleMap(caster->MapNumber) && &t != caster)
        return nullptr;
    return &t;
}

// Every monster that sees the caster and keeps an aggro list grows angry with it.
void DrawAnger(OBJECT_DATA& caster, int value)
{
    ForEachSeenBy(caster, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY&, OBJECT_DATA& m) {
        if ((m.Type == OBJ_MONSTER || m.Type == OBJ_NPC) && m.CurrentAI != 0 && m.AgroTable != nullptr)
            m.AgroTable->AddAggro(caster.m_Index, value);
        return true;
    });
}

// A stronger or lasting buff of the same kind refuses the new one.
bool RefusedByHeldBuff(OBJECT_DATA& caster, OBJECT_DATA& target, int skill, int buff, int value)
{
    if (target.Connected < PLAYER_PLAYING || !gObjHasBuffWithValue(&target, buff, value))
        return false;
    Announce(caster, skill, target.m_Index, 0);
    return true;
}

struct ElfBuffForm
{
    const char* routine;
    int buff;
    int effect;
    bool attack;   // the attack buff (else the defence buff)
    int parentOf;  // the skill whose parent adds its held value (0 none)
    int message;   // the skill number the client is shown
    bool durationFromValue;
};

int ElfBuff(const SkillCall& c, const ElfBuffForm& form)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = ElfTarget(c, k, form.routine);
    if (t == nullptr)
        return 0;
    const float own = Value(c.skill);
    const float parent = form.parentOf != 0 ? ParentValue(*k, form.parentOf, 1) : 0.0f;
    const USER_DATA* user = k->lpUserData;
    double amount = 0;
    if (form.attack)
    {
        amount = Energy(*k) / 7.0 + 3.0;
        const int bonus = user != nullptr ? user->ElfAttackBuffBonus : 0;
        amount += (own + parent + bonus) * amount / 100;
    }
    else
    {
        amount = Energy(*k) / 8 + 2;
        const int bonus = user != nullptr ? user->ElfDefenseBuffBonus : 0;
        amount += (own + parent + bonus) * amount / 100;
    }
    const auto value = static_cast<int>(amount);
    if (form.attack)
        for (int berserker : {81, 150, 151, 152})
            if (gObjHasBuffEffect(t, berserker))
            {
                Announce(*k, c.skill->m_Skill, t->m_Index, 0);
                return 0;
            }
    if (RefusedByHeldBuff(*k, *t, c.skill->m_Skill, form.buff, value))
        return 0;
    const int seconds = form.durationFromValue ? static_cast<int>(own + 60) : 60;
    AddBuff(*t, form.buff, form.effect, value, 0, 0, seconds);
    DrawAnger(*k, value / 10);
    Announce(*k, form.message, t->m_Index, 1);
    Recalculate(*t);
    return 1;
}

// ---- critical damage ----------------------------------------------------------------------------------------

int CriticalDamageRoutine(const SkillCall& c, int buff, bool mastery, int valueSteps, int timeSteps, bool timeOwn)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !UserOrOwned(*k) || k->Class != 4)
        return 0;
    const int number = c.skill->m_Skill;
    const float own = Value(c.skill);
    const int C = (k->Leadership + k->AddLeadership) / 25 + Energy(*k) / 30;
    const int T = Energy(*k) / 10 + 60;
    auto brand = [&](int steps) { return gMasterLevelSkillTreeSystem.GetBrandSkillValue(k, number, steps); };
    const int value = static_cast<int>(C + (valueSteps == 0 ? own : brand(valueSteps)));
    const int seconds = static_cast<int>(T + (timeSteps != 0 ? brand(timeSteps) : timeOwn ? own : 0.0f));
    for (OBJECT_DATA* m : PartyMembersNear(*k, 10))
    {
        if (gObjCanReceiveBuff(m, buff))
        {
            if (mastery)
                AddBuff(*m, buff, 17, value, 55, static_cast<int>(own), seconds);
            else
                AddBuff(*m, buff, 17, value, 0, 0, seconds);
        }
        Recalculate(*m);
        DurationNotice(*m, seconds);
        Announce(*k, number, m->m_Index, 1);
    }
    return 1;
}

// ---- the rage fighter --------------------------------------------------------------------------------------

// Replaced by the maximum when there is one and the value, read unsigned, is above it.
int Capped(int value, int32_t maximum)
{
    if (maximum != 0 && static_cast<uint32_t>(value) > static_cast<uint32_t>(maximum))
        return maximum;
    return value;
}

bool RageFighterCaster(const OBJECT_DATA* k)
{
    return k != nullptr && UserOrOwned(*k) && k->Class == 6;
}

struct BlockFigures
{
    int value;
    int seconds;
};

bool BlockFiguresOf(const OBJECT_DATA& k, BlockFigures& out)
{
    const RageFighterSkillSettings& s = gConfigArdo.RageFighterSkill;
    if (DivisorMissing(s.IncreaseBlockEffectDiv, "RageFighterBuff", "IncreaseBlockEffectDiv") ||
        DivisorMissing(s.IncreaseBlockTimeDiv, "RageFighterBuff", "IncreaseBlockTimeDiv"))
        return false;
    out.value = Capped((k.AddEnergy + k.Energy - s.IncreaseBlockEffectSub) / s.IncreaseBlockEffectDiv +
                           s.IncreaseBlockEffectStart,
                       s.IncreaseBlockEffectMax);
    out.seconds = Capped(k.Energy / s.IncreaseBlockTimeDiv + s.IncreaseBlockTimeStart, s.IncreaseBlockTimeMax);
    return true;
}

// ---- the attack-rate debuff --------------------------------------------------------------------------------

bool AttackRateDownMap(int map)
{
    return (map >= 18 && map <= 23) || (map >= 45 && map <= 50) || map == 53 || map == 63;
}

// The summons of a user: a summon's fields as the ordinary summons set them.
void SetUpFollower(OBJECT_DATA& summon, int owner)
{
    summon.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOOD_MASK); // neither attacking nor in a mood
    summon.MoodCounter = 0;
    summon.Attribute = 100;
    summon.TargetNumber = -1;
    summon.SummonIndex = owner;
    summon.PathCount = 0;
    summon.MoveRange = 15;
}

int Raised(double value, float percent)
{
    return static_cast<int>(value + value * percent / 100);
}
} // namespace

int MLS_SwellLife(const SkillCall& c)
{
    return SwellLifeRoutine(c, {8, false, 0, 0, false});
}

int MLS_SwellLifeStrengthen(const SkillCall& c)
{
    return SwellLifeRoutine(c, {135, true, 1, 0, false});
}

int MLS_SwellLifeMastery(const SkillCall& c)
{
    return SwellLifeRoutine(c, {136, true, 2, 1, true});
}

namespace
{
int WizardMagicBuffRoutine(const SkillCall& c, int buff, bool strengthened)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 0 || gObjHasBuffEffect(k, buff))
        return 0;
    const auto value1 = static_cast<int>(Energy(*k) / 9.0 * 0.2);
    const float percent =
        strengthened ? gMasterLevelSkillTreeSystem.GetBrandSkillValue(k, c.skill->m_Skill, 1) : Value(c.skill);
    const auto value2 = static_cast<int>(percent * k->MagicDamageMax / 100.0);
    AddBuff(*k, buff, 33, value1, 34, value2, 1800);
    if (strengthened)
        k->MasterEffects.Buff139Bonus = Value(c.skill);
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    return 1;
}
} // namespace

int MLS_WizardMagicBuff(const SkillCall& c)
{
    return WizardMagicBuffRoutine(c, 138, false);
}

int MLS_WizardMagicBuffStrengthen(const SkillCall& c)
{
    return WizardMagicBuffRoutine(c, 139, true);
}

int MLS_WizardManaBuff(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const int e = k->Energy;
    const int seconds = k->Type == OBJ_MONSTER ? 600000 : e / 20 + 30;
    const float own = Value(c.skill);
    int buff = 0;
    switch (c.skill->m_Skill)
    {
    case 469:
        buff = 150;
        k->MasterEffects.MasterEffect469 = own;
        break;
    case 470:
        buff = 151;
        k->MasterEffects.MasterEffect470 = own;
        break;
    default:
        buff = 152;
        k->MasterEffects.Buff152Addition = own;
        break;
    }
    AddBuff(*k, buff, 31, e / 30, 32, e / 60, seconds, 0);
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    return 1;
}

int MLS_InfinityArrow(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 2 || k->ChangeUp == 0 || c.target != c.caster ||
        gObjHasBuffEffect(k, 143))
        return 0;
    k->MasterEffects.Effect441 = Value(c.skill);
    AddBuff(*k, 143, 0, 0, 0, 0, -10);
    Announce(*k, 441, k->m_Index, 1);
    gLog.LogAdd("[%s][%s] Use Infinity Arrow Skill (Time:%d)(Character Level : %d)(ChangeUp: %d)", k->AccountID,
                k->Name, gSkillAdditionInfo.InfinityArrowSkillTime, k->Level, k->ChangeUp);
    return 1;
}

int MLS_CriticalDamageBuff(const SkillCall& c)
{
    return CriticalDamageRoutine(c, 5, false, 0, 0, false);
}

int MLS_CriticalDamageBuffStrengthen(const SkillCall& c)
{
    return CriticalDamageRoutine(c, 5, false, 1, 0, true);
}

int MLS_CriticalDamageBuffMastery(const SkillCall& c)
{
    return CriticalDamageRoutine(c, 148, true, 2, 1, false);
}

int MLS_Healing(const SkillCall& c)
{
    OBJECT_DATA* k = nullptr;
    OBJECT_DATA* t = ElfTarget(c, k, "MLS_Healing");
    if (t == nullptr)
        return 0;
    int amount = Energy(*k) / 5 + 5;
    const float own = Value(c.skill);
    if (own > 0)
        amount = static_cast<int>(amount + amount * own / 100);
    t->Life = std::min(t->Life + amount, t->MaxLife + t->AddLife);
    gMomentHealCounted.Raise(k->m_Index, amount);
    if (IsUser(*t))
    {
        GCReFillSend(t->m_Index, static_cast<int>(t->Life), REFILL_CURRENT, 0, t->Shield);
        Announce(*k, 26, t->m_Index, 1);
        DrawAnger(*k, k->Energy / 200);
    }
    else if (gObjIndexInRange(t->SummonIndex) && t->MaxLife > 0)
    {
        GCSummonLifePercentSend(t->SummonIndex, static_cast<int>(t->MaxLife), static_cast<int>(t->Life));
    }
    return 1;
}

int MLS_SkillDefense(const SkillCall& c)
{
    return ElfBuff(c, {"MLS_SkillDefense", 2, 3, false, 0, 27, false});
}

int MLS_SkillStrengthenDefense(const SkillCall& c)
{
    return ElfBuff(c, {"MLS_SkillStrengthenDefense", 2, 3, false, 423, 423, false});
}

int MLS_SkillAttack(const SkillCall& c)
{
    return ElfBuff(c, {"MLS_SkillAttack", 1, 2, true, 0, 420, false});
}

int MLS_SkillStrengthenAttack(const SkillCall& c)
{
    return ElfBuff(c, {"MLS_SkillStrengthenAttack", 1, 2, true, 422, 422, true});
}

int MLS_PartyHealing(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr || !IsUser(*k) || !IsUser(*t) ||
        gObjIsSkillInReach(c.caster, c.target, c.skill->m_Skill) == 0)
        return 0;
    const bool party = k->PartyNumber >= 0;
    if ((!party && t != k) || (party && t->PartyNumber != k->PartyNumber))
    {
        gLog.LogAdd("[part healing] mismatch party number. target : %d, (%d - %d)", c.target, k->PartyNumber,
                    t->PartyNumber);
        return 0;
    }
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    std::vector<OBJECT_DATA*> healed{t};
    for (int slot = 0; party && slot < kPartySlots && healed.size() < 3; ++slot)
    {
        OBJECT_DATA* m = At(gParty.GetMemberIndex(k->PartyNumber, slot));
        if (m != nullptr && m != k && m != t && m->MapNumber == t->MapNumber && InSquare(*m, t->X, t->Y, 3))
            healed.push_back(m);
    }
    const auto n = static_cast<uint8_t>(healed.size());
    std::vector<uint8_t> frame{0xC1, static_cast<uint8_t>(10 + 2 * n), 0xBF, 0x18,
                               static_cast<uint8_t>(c.skill->m_Skill >> 8), static_cast<uint8_t>(c.skill->m_Skill),
                               static_cast<uint8_t>(k->m_Index), static_cast<uint8_t>(k->m_Index >> 8), n, 0};
    for (OBJECT_DATA* m : healed)
    {
        frame.push_back(static_cast<uint8_t>(m->m_Index));
        frame.push_back(static_cast<uint8_t>(m->m_Index >> 8));
    }
    ClientPacketSend(k->m_Index, frame.data(), static_cast<int>(frame.size()));
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA&) {
        if (e.type == OBJ_USER)
            ClientPacketSend(e.index, frame.data(), static_cast<int>(frame.size()));
        return true;
    });
    const int base = Energy(*k) / 6 + 6;
    for (size_t i = 0; i < healed.size(); ++i)
    {
        int amount = static_cast<int>(base - static_cast<double>(i) * base * 0.2);
        if (c.skill->m_Skill == 429)
            amount = static_cast<int>(amount + amount * Value(c.skill) / 100);
        gObjQueueMessage(healed[i], 16, k->m_Index, static_cast<int>(200 * (i + 1)), amount);
        gMomentHealCounted.Raise(k->m_Index, amount);
    }
    return 1;
}

namespace
{
int BlessRoutine(const SkillCall& c, bool strengthened)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || DivisorMissing(gConfigArdo.BlessConstA, "Bless", "BlessConstA"))
        return 0;
    int value = k->Energy / gConfigArdo.BlessConstA;
    const float own = Value(c.skill);
    if (strengthened && own > 0)
        value = static_cast<int>(value + own);
    for (OBJECT_DATA* m : PartyMembersNear(*k, 5))
    {
        if (gObjCanReceiveBuff(m, 142))
            AddBuff(*m, 142, 103, value, 0, 0, gConfigArdo.BlessTimeConstA);
        const uint8_t notice[8] = {0xC1, 0x08, 0x2C, 0x11, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                   7, 0};
        ClientPacketSend(k->m_Index, notice, sizeof(notice));
        Recalculate(*m);
        Announce(*k, c.skill->m_Skill, m->m_Index, 1);
    }
    return 1;
}

int DefenseLifeBuff(const SkillCall& c, float bonusDef, float bonusLife, float duration)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    const bool strengthened = c.skill->m_Skill == 633 || c.skill->m_Skill == 524;
    const int add = strengthened ? static_cast<int>(Value(c.skill)) : 0;
    const int defense = (static_cast<int>(bonusDef) + add) * 10 / 20;
    const int life = static_cast<int>(bonusLife) + add;
    AddBuff(*t, strengthened ? 165 : 134, 3, defense, 4, life, static_cast<int>(duration));
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    return 1;
}
} // namespace

int MLS_Bless(const SkillCall& c)
{
    return BlessRoutine(c, false);
}

int MLS_BlessStrengthen(const SkillCall& c)
{
    return BlessRoutine(c, true);
}

int MLS_KnightDefenseLifeBuff(const SkillCall& c)
{
    return DefenseLifeBuff(c, gConfigArdo.KnightBonusDef, gConfigArdo.KnightBonusLife, gConfigArdo.KnightDuration);
}

int MLS_LordDefenseLifeBuff(const SkillCall& c)
{
    return DefenseLifeBuff(c, gConfigArdo.DarkLordBonusDef, gConfigArdo.DarkLordBonusLife,
                           gConfigArdo.DarkLordDuration);
}

int MLS_RageFighterPartyBuff(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (!RageFighterCaster(k))
        return 0;
    const RageFighterSkillSettings& s = gConfigArdo.RageFighterSkill;
    const float own = Value(c.skill);
    const bool health = c.skill->m_Skill == 573;
    int healthValue = 0;
    int healthSeconds = 0;
    BlockFigures block{};
    if (health)
    {
        if (DivisorMissing(s.IncreaseHealthEffectDiv == 0.0f ? 0 : 1, "RageFighterBuff", "IncreaseHealthEffectDiv") ||
            DivisorMissing(s.IncreaseHealthTimeDiv, "RageFighterBuff", "IncreaseHealthTimeDiv"))
            return 0;
        healthValue = Capped(static_cast<int>(static_cast<float>(k->AddEnergy - s.IncreaseHealthEffectSub + k->Energy) /
                                                  s.IncreaseHealthEffectDiv +
                                              static_cast<float>(s.IncreaseHealthEffectStart)),
                             s.IncreaseHealthEffectMax);
        healthSeconds =
            Capped(k->Energy / s.IncreaseHealthTimeDiv + s.IncreaseHealthTimeStart, s.IncreaseHealthTimeMax);
    }
    else if (!BlockFiguresOf(*k, block))
    {
        return 0;
    }
    for (OBJECT_DATA* m : PartyMembersNear(*k, 4))
    {
        if (health)
            AddBuff(*m, 155, 73, static_cast<int>(healthValue + own), 0, 0, healthSeconds);
        else
            AddBuff(*m, 153, 74, static_cast<int>(m->BlockRate * own / 100 + block.value), 0, 0, block.seconds);
        Announce(*m, c.skill->m_Skill, m->m_Index, 1);
        if (health)
            Recalculate(*m);
    }
    return 1;
}

int MLS_RageFighterBlockBuff(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    BlockFigures block{};
    if (!RageFighterCaster(k) || !BlockFiguresOf(*k, block))
        return 0;
    const float brand = gMasterLevelSkillTreeSystem.GetBrandSkillValue(k, 572, 1);
    const auto own = static_cast<int>(Value(c.skill));
    for (OBJECT_DATA* m : PartyMembersNear(*k, 4))
    {
        AddBuff(*m, 154, 74, static_cast<int>(m->BlockRate * brand / 100 + block.value), 3, own, block.seconds);
        Announce(*m, c.skill->m_Skill, m->m_Index, 1);
    }
    return 1;
}

int MLS_RageFighterSelfBuff(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (!RageFighterCaster(k) || !IsUser(*k))
        return 0;
    const int ignore = std::min(10, static_cast<int>((k->AddEnergy - 404 + k->Energy) / 100.0 + 3));
    AddBuff(*k, 129, 75, ignore, 76, static_cast<int>(Value(c.skill)), k->Energy / 5 + 60);
    Announce(*k, 575, k->m_Index, 1);
    return 1;
}

int MLS_AttackRateDown(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr)
        return 0;
    const int number = c.skill->m_Skill;
    Announce(*k, number, t->m_Index, 1);
    const int energyPart = k->Energy / 50 + 20;
    const int chance = t->Type == OBJ_MONSTER ? energyPart * k->AttackRate / 100
                                              : ((k->Dexterity * 35) / 10 + k->Level * 3) * energyPart / 100;
    if (chance < Roll100())
    {
        GCDamageSend(k->m_Index, t->m_Index, 0, 0, 0, 0, 0);
        return 1;
    }
    bool seen = false;
    ForEachSeenBy(*k, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& e, OBJECT_DATA&) {
        seen = e.index == t->m_Index;
        return !seen;
    });
    bool passes = (t->Type == OBJ_MONSTER && !HasOwner(*t)) || t->m_Index == k->DuelPartner ||
                  AttackRateDownMap(k->MapNumber);
    if (!passes)
    {
        if (IsSiegeCaseTarget(*t))
            passes = CastleSiegeSideOf(t->m_Index) != CastleSiegeSideOf(k->m_Index);
        else
            passes = IsGuildWarTarget(*k, *t);
    }
    if (!seen || !passes || gObjIsSkillInReach(c.caster, c.target, number) == 0)
        return 1;
    int seconds = 0;
    if (t->Type == OBJ_MONSTER)
        seconds = k->Energy / 46 - t->Level / 15 + 9;
    else if (t->Type == OBJ_USER)
        seconds = k->Energy / 210 + 3;
    const float own = Value(c.skill);
    if (number == 463 && own > 0 && own > static_cast<float>(Roll100()))
    {
        AddBuff(*t, 61, 0, 0, 0, 0, 2);
        SetDown(*t);
    }
    const int buff = number == 461 ? 73 : 144;
    const int value = k->Energy / 50 > 80 ? 100 : energyPart;
    if (RefusedByHeldBuff(*k, *t, number, buff, value))
        return 1;
    AddBuff(*t, buff, 26, value, 0, 0, seconds);
    return 1;
}

int MLS_Cure(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (!ObjectInPlay(c) || k == nullptr || t == nullptr || !IsUser(*k))
        return 0;
    gObjRemoveOldestTypeOneBuff(t);
    Announce(*k, 425, t->m_Index, 1);
    return 1;
}

namespace
{
int TimedUserBuff(const SkillCall& c, int buff)
{
    OBJECT_DATA* k = At(c.caster);
    OBJECT_DATA* t = At(c.target);
    if (k == nullptr || t == nullptr || !IsUser(*t))
        return 0;
    AddBuff(*t, buff, 0, 0, 0, 0, gMagicDamage.Row(c.skill->m_Skill).Duration);
    Announce(*k, c.skill->m_Skill, t->m_Index, 1);
    return 1;
}
} // namespace

int MLS_TimedBuff166(const SkillCall& c)
{
    return TimedUserBuff(c, 166);
}

int MLS_TimedBuff167(const SkillCall& c)
{
    if (OBJECT_DATA* k = At(c.caster))
        k->MasterEffects.MagicMax = Value(c.skill);
    return TimedUserBuff(c, 167);
}

void CMasterLevelSkillTreeSystem::MLS_MultiHitDebuff(int casterIndex, int targetIndex)
{
    OBJECT_DATA* k = At(casterIndex);
    OBJECT_DATA* t = At(targetIndex);
    if (k == nullptr || t == nullptr || (IsUser(*k) && k->Class != 3) || Roll100() >= 45)
        return;
    if (gObjCanReceiveBuff(t, 58))
        AddBuff(*t, 58, 23, 10, 0, 0, 10);
    Announce(*k, 490, t->m_Index, 1);
}

int MLS_SummonMonster(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->MapNumber == 10 || IsChaosCastleMap(k->MapNumber))
        return 0;
    if (k->SummonIndex >= 0)
    {
        const uint8_t gone[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
        ClientPacketSend(k->m_Index, gone, sizeof(gone));
        gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster", k->AccountID, k->Name);
        const int summon = k->SummonIndex;
        OBJECT_DATA* s = At(summon);
        if (s != nullptr && s->Type == OBJ_MONSTER && s->SummonIndex == k->m_Index)
        {
            if (s->Connected == PLAYER_PLAYING)
            {
                gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster - Found Summoned Monster "
                            "(SummonIndex:%d)",
                            k->AccountID, k->Name, summon);
                s->SummonIndex = -1;
            }
            k->SummonIndex = -1;
            gObjDel(summon);
            gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster - Finished to Kill Summoned Monster "
                        "(SummonIndex:%d)",
                        k->AccountID, k->Name, summon);
        }
        else
        {
            // A link to an object that is not this user's summon would keep every later cast here.
            k->SummonIndex = -1;
        }
        return 1;
    }
    const int index = gObjAllocSummonSlot();
    if (index < 0)
        return 0;
    OBJECT_DATA& s = gObj[index];
    s.X = s.TX = static_cast<int16_t>(c.x);
    s.Y = s.TY = static_cast<int16_t>(c.y);
    s.StartX = static_cast<uint8_t>(c.x);
    s.StartY = static_cast<uint8_t>(c.y);
    s.Dir = 2;
    s.MapNumber = k->MapNumber;
    if (gObjInitMonsterByClass(index, 597) == 0)
    {
        gObjDel(index);
        return 0;
    }
    SetUpFollower(s, k->m_Index);
    k->SummonIndex = index;
    const MasterFigureValues& m = k->MasterEffects;
    if (m.MasterEffect415 > 0)
    {
        s.Life = s.Life + s.Life * m.MasterEffect415 / 100;
        s.MaxLife = s.MaxLife + s.MaxLife * m.MasterEffect415 / 100;
    }
    if (m.MasterEffect419 > 0)
        s.Defense = Raised(s.Defense, m.MasterEffect419);
    if (m.MasterEffect428 > 0)
    {
        s.DamageMin = Raised(s.DamageMin, m.MasterEffect428);
        s.DamageMax = Raised(s.DamageMax, m.MasterEffect428);
    }
    if (s.MaxLife > 0)
        GCSummonLifePercentSend(k->m_Index, static_cast<int>(s.MaxLife), static_cast<int>(s.Life));
    return 1;
}
