// The support and buff routines of the ordinary skills: the mana shield, heal, the elf and lord buffs, the
// knight's life bonus, the summoner's buffs and the shield recovery.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/script_call.h"
#include "world/data/moments.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/objects/attack_checks.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"

#include <algorithm>
#include <tuple>

using namespace routine;

namespace
{
constexpr int kDurationNotice = 134;

int EnergyOf(const OBJECT_DATA& o)
{
    return o.Energy + o.AddEnergy;
}

CLuaHost& Script()
{
    return CObjUseSkill::SkillScript();
}

// The support skills of the elf: a user or a summon as target, an elf or a bot as caster, and on the event
// maps of chaos castle only the caster itself.
bool ElfSupportAllowed(const OBJECT_DATA& k, const OBJECT_DATA& t)
{
    if (!IsUserOrOwned(t) || (k.Class != 2 && !IsBotCaster(k)))
        return false;
    return !IsSelfOnlySupportMap(k.MapNumber) || &k == &t;
}

// A term of a settings formula whose divisor the file left at 0 adds nothing.
int Quotient(int value, int divisor)
{
    return divisor > 0 ? value / divisor : 0;
}

// The elf buffs 27 and 28 share their figures: the script's value, a tenth more for a knight target, the bot's
// own time.
void ElfBuffFigures(const char* function, const OBJECT_DATA& k, const OBJECT_DATA& t, int skill, double& value,
                    double& time)
{
    CallFormulaScript(Script(), function, "iiii>dd", std::make_tuple(static_cast<int>(t.Class), k.m_Index, t.m_Index,
                                                                      EnergyOf(k)),
                      value, time);
    if (t.Class == 1)
        value = value + value / 10.0;
    if (IsBotCaster(k))
        time = BotBuffTime(k, skill);
}

// Buff 5 of skill 64 on one object: the buff, the new figures and the notice of its seconds.
void GiveCriticalDamage(OBJECT_DATA& o, int value, int time)
{
    AddBuff(o, 5, 17, value, 0, 0, time);
    Recalculate(o);
    WorldNoticeTextNumber(o.m_Index, kDurationNotice, time);
}
} // namespace

int CObjUseSkill::WizardMagicDefense(int caster, int target, CMagicInf* skill)
{
    OBJECT_DATA* k = At(caster);
    OBJECT_DATA* t = At(target);
    if (k == nullptr || t == nullptr || skill == nullptr)
        return 0;
    if (!IsUserOrOwned(*k) || (k->Class != 0 && k->Class != 3) || k->PartyNumber != t->PartyNumber)
        return 0;
    const WizardSkillSettings& s = gConfigArdo.WizardSkill;
    k->ManaShieldDefenseRate = static_cast<uint8_t>(s.ManaShieldRate);
    k->ManaShieldManaRate = static_cast<uint8_t>(s.ManaShieldManaRate);
    AddBuff(*t, 4, 21, s.ManaShieldRate, 28, s.ManaShieldManaRate, s.ManaShieldTime);
    Announce(*k, skill->m_Skill, t->m_Index);
    Recalculate(*t);
    if (s.ManaShieldLogsOn == 1)
        gLog.LogAdd("[WizardMagicDefense] skill time: %d / ManaIncRate: %d / DefenseRate: %d", s.ManaShieldTime,
                    s.ManaShieldManaRate, s.ManaShieldRate);
    return 1;
}

int SkillManaShield(const SkillCall& call)
{
    return CObjUseSkill::WizardMagicDefense(call.caster, call.target, call.skill);
}

int SkillShieldDefense(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || k->pInventory == nullptr)
        return 0;
    const CItem& shield = k->pInventory[1];
    if (shield.m_Code < 3076 || shield.m_Code > 3583 || shield.m_SkillFlag == 0)
        return 0;
    k->ShieldDefenseUntil = GetTickCount() + 4000;
    GCActionSend(k, 18, k->m_Index, call.target);
    return 1;
}

int CObjUseSkill::ApplyHealSkill(int caster, int target)
{
    OBJECT_DATA* k = At(caster);
    OBJECT_DATA* t = At(target);
    if (k == nullptr || t == nullptr || !ElfSupportAllowed(*k, *t))
        return 0;
    int amount = 0;
    CallFormulaScript(Script(), "ElfHeal", "iiii>i",
                      std::make_tuple(static_cast<int>(t->Class), EnergyOf(*k), k->m_Index, t->m_Index), amount);
    t->Life += amount;
    gMomentHealCounted.Raise(k->m_Index, amount);
    t->Life = std::min(t->Life, t->MaxLife + t->AddLife);
    if (IsUser(*t))
    {
        GCReFillSend(t->m_Index, static_cast<int>(t->Life), 0xFF, 0, t->Shield);
        Announce(*k, 26, t->m_Index);
        CreditAggro(*k, k->Energy / 200);
    }
    else if (OBJECT_DATA* owner = At(t->SummonIndex); owner != nullptr && t->MaxLife >= 1)
    {
        GCSummonLifePercentSend(owner->m_Index, static_cast<int>(t->MaxLife), static_cast<int>(t->Life));
    }
    return 1;
}

int SkillHeal(const SkillCall& call)
{
    return CObjUseSkill::ApplyHealSkill(call.caster, call.target);
}

int SkillElfDefense(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr || !ElfSupportAllowed(*k, *t))
        return 0;
    double value = 0;
    double time = 0;
    ElfBuffFigures("ElfDefense", *k, *t, 27, value, time);
    AddBuff(*t, 2, 3, static_cast<int>(value), 0, 0, static_cast<int>(time));
    CreditAggro(*k, static_cast<int>(value) / 10);
    Announce(*k, 27, t->m_Index);
    Recalculate(*t);
    return 1;
}

int SkillElfAttack(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr || !ElfSupportAllowed(*k, *t))
        return 0;
    double value = 0;
    double time = 0;
    ElfBuffFigures("ElfAttack", *k, *t, 28, value, time);
    // A stronger attack buff stays: the caster sees the failure.
    if (t->Connected > PLAYER_LOGGED && gObjHasBuffWithValue(t, 1, static_cast<int>(value)))
    {
        Announce(*k, 28, t->m_Index, 0);
        return 0;
    }
    AddBuff(*t, 1, 2, static_cast<int>(value), 0, 0, static_cast<int>(time));
    CreditAggro(*k, static_cast<int>(value) / 10);
    Announce(*k, 28, t->m_Index);
    Recalculate(*t);
    return 1;
}

int SkillSwellLife(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k) || (k->Class != 1 && k->Class != 3))
        return 0;
    const std::vector<OBJECT_DATA*> members = PartyNear(*k, 10);
    const int n = static_cast<int>(members.size());
    const KnightSkillSettings& s = gConfigArdo.KnightSkill;
    const int bonus = n < 2 ? 0 : n - 1;
    float percent = static_cast<float>(bonus + EnergyOf(*k) / 5000 +
                                       Quotient(k->Vitality + k->AddVitality, s.SwellLifeEffectDiv1) +
                                       s.SwellLifeEffectStart);
    if (s.SwellLifeEffectMax != 0)
        percent = std::min(percent, static_cast<float>(s.SwellLifeEffectMax));
    const int duration = Quotient(EnergyOf(*k), s.SwellLifeTimeDiv) + s.SwellLifeTimeStart;
    for (OBJECT_DATA* m : members)
    {
        const int value = static_cast<int>(percent * static_cast<float>(m->MaxLife) / 100.0f);
        AddBuff(*m, 8, 4, value, 0, 0, duration);
        Announce(*k, 48, m->m_Index);
    }
    return 1;
}

int CObjUseSkill::SkillStrike55(int caster, int target)
{
    OBJECT_DATA* k = At(caster);
    OBJECT_DATA* t = At(target);
    if (k == nullptr || t == nullptr || (IsUser(*k) && k->Class != 3))
        return 0;
    if (platform::rand() % 100 > 44)
        return 1;
    AddBuff(*t, 58, 23, 10, 0, 0, 10);
    Announce(*k, 55, t->m_Index);
    return 1;
}

int SkillStrike55Routine(const SkillCall& call)
{
    return CObjUseSkill::SkillStrike55(call.caster, call.target);
}

int SkillCriticalDamage(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k) || (k->Class != 4 && !IsBotCaster(*k)))
        return 0;
    int value = 0;
    int time = 0;
    CallFormulaScript(Script(), "DarkLordCriticalDamage", "ii>ii",
                      std::make_tuple(k->Leadership + k->AddLeadership, EnergyOf(*k)), value, time);
    if (IsBotCaster(*k))
    {
        time = BotBuffTime(*k, 64);
        if (OBJECT_DATA* user = BotBuffUser(*k))
            GiveCriticalDamage(*user, value, time);
        Announce(*k, 64, k->m_Index);
        return 1;
    }
    for (OBJECT_DATA* m : PartyNear(*k, 10))
    {
        GiveCriticalDamage(*m, value, time);
        Announce(*k, 64, m->m_Index);
    }
    return 1;
}

int SkillInfinityArrow(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 2 || k->ChangeUp == 0)
        return 0;
    // A duration of -10 never counts down.
    AddBuff(*k, 6, 0, 0, 0, 0, -10);
    Announce(*k, 77, k->m_Index);
    gLog.LogAdd("[%s][%s] Use Infinity Arrow Skill (Time:%d)(Character Level : %d)(ChangeUp: %d)", k->AccountID,
                k->Name, gSkillAdditionInfo.InfinityArrowSkillTime, k->Level, k->ChangeUp);
    return 1;
}

namespace
{
// Skills 201 and 202: a buff of ten seconds unless either of the two is held.
int SelfGuardBuff(const SkillCall& call, int buff)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || gObjHasBuffEffect(k, 63) || gObjHasBuffEffect(k, 64))
        return 0;
    AddBuff(*k, buff, 0, 0, 0, 0, 10);
    Announce(*k, SkillOf(call), k->m_Index);
    return 1;
}
} // namespace

int SkillSelfBuff201(const SkillCall& call)
{
    return SelfGuardBuff(call, 63);
}

int SkillSelfBuff202(const SkillCall& call)
{
    return SelfGuardBuff(call, 64);
}

int SkillDamageReflect(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    int percent = 0;
    int time = 0;
    CallFormulaScript(Script(), "SummonerDamageReflect", "i>ii", std::make_tuple(EnergyOf(*k)), percent, time);
    OBJECT_DATA* t = At(call.target);
    OBJECT_DATA& receiver = t != nullptr ? *t : *k;
    AddBuff(receiver, 71, 24, percent, 0, 0, time);
    Recalculate(*k);
    Announce(*k, 217, receiver.m_Index);
    return 1;
}

int CObjUseSkill::SkillBerserker(int caster, CMagicInf* skill)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return 0;
    if (IsUser(*k) && k->Class != 5 && !IsBotCaster(*k))
        return 0;
    OBJECT_DATA* receiver = k;
    if (IsUser(*k) && IsBotCaster(*k) && BotBuffUser(*k) != nullptr)
        receiver = BotBuffUser(*k);
    int first = 0;
    int second = 0;
    int time = 600000;
    if (IsUser(*k))
    {
        CallFormulaScript(Script(), "SummonerBerserker", "i>iii", std::make_tuple(EnergyOf(*k)), first, second, time);
        if (IsBotCaster(*k))
            time = BotBuffTime(*k, 218);
    }
    AddBuff(*receiver, 81, 31, first, 32, second, time);
    Announce(*k, 218, receiver->m_Index);
    return 1;
}

int SkillBerserkerRoutine(const SkillCall& call)
{
    return CObjUseSkill::SkillBerserker(call.caster, call.skill);
}

int SkillSleep(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    Announce(*k, 219, call.target);
    OBJECT_DATA* t = At(call.target);
    if (t != nullptr && InSeenBy(*k, t->m_Index) && gObjIsSkillInReach(k->m_Index, t->m_Index, 219) != 0)
        Hit(*k, *t, call.skill, 1);
    return 1;
}

int SkillBlessedMind(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    if (IsBotCaster(*k))
    {
        if (OBJECT_DATA* user = BotBuffUser(*k))
            AddBuff(*user, 82, 33, 20, 0, 0, BotBuffTime(*k, 233));
    }
    else
    {
        AddBuff(*k, 82, 33, static_cast<int>(EnergyOf(*k) / 9 * 0.2), 0, 0, 1800);
    }
    Announce(*k, 233, k->m_Index);
    return 1;
}

int SkillShieldRecovery(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr)
        return 0;
    if (t == nullptr || !IsUserOrOwned(*t) || k->Class != 2 || (IsSelfOnlySupportMap(k->MapNumber) && t != k))
    {
        Announce(*k, 234, call.target, 0);
        return 0;
    }
    // A user in a duel cannot be helped: the skill works on the elf.
    OBJECT_DATA& r = IsUser(*t) && gObjIndexInRange(t->DuelPartner) ? *k : *t;
    const int full = r.MaxShield + r.AddShield;
    if (r.Shield >= full)
    {
        Announce(*k, 234, r.m_Index, 0);
        return 1;
    }
    double amount = 0;
    CallFormulaScript(Script(), "ElfShieldRecovery", "ii>d", std::make_tuple(EnergyOf(*k), static_cast<int>(k->Level)),
                      amount);
    r.Shield = std::min(full, static_cast<int>(r.Shield + amount));
    if (IsUser(r))
    {
        GCReFillSend(r.m_Index, static_cast<int>(r.Life), 0xFF, 0, r.Shield);
        Announce(*k, 234, r.m_Index);
        CreditAggro(*k, k->Energy / 200);
    }
    return 1;
}
