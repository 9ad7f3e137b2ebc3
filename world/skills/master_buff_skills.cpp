// The buff, summon and trap routines of the second half of the master skills: the mana shields, the lord's
// party critical buff, the summoned illusion and the paralysing trap, the shadow step and evasion, and the grow
// lancer's buffs.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/wire/client/notice.h"
#include "world/data/monsters/monster_act_flags.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_routines.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use.h"

#include <cstring>
#include <initializer_list>

namespace
{
using namespace mls;

constexpr COLORREF kShieldLogColour = RGB(0, 128, 0);
constexpr int kIllusionClass = 707;
constexpr int kTrapClass = 708;

void Recalculate(OBJECT_DATA& o)
{
    gMomentFiguresDue.Raise(o.m_Index);
}

int Energy(const OBJECT_DATA& o)
{
    return o.Energy + o.AddEnergy;
}

void NoticeToCaster(const OBJECT_DATA& k, const char* text)
{
    NoticePacket notice;
    NoticeMake(notice, 1, text);
    ClientPacketSend(k.m_Index, &notice, notice.size);
}

// The three mana shields: which additions each takes, its buff and its log line.
struct ManaShieldForm
{
    const char* name;
    int buff;
    int level; // 1 strengthener, 2 proficiency, 3 mastery
};

int ManaShield(const SkillCall& c, const ManaShieldForm& form)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    if (!gObjIndexInRange(c.target))
    {
        gLog.LogAdd("[UseSkill][%s][%s][%s] Invalid TargetIndex : %d", form.name, k->AccountID, k->Name, c.target);
        return 0;
    }
    OBJECT_DATA& t = gObj[c.target];
    if (!UserOrOwned(*k) || (k->Class != 0 && k->Class != 3) || t.PartyNumber != k->PartyNumber)
        return 0;
    const WizardSkillSettings& s = gConfigArdo.WizardSkill;
    int defense = s.ManaShieldRate;
    int mana = s.ManaShieldManaRate;
    int seconds = s.ManaShieldTime;
    const int p1 = gMasterLevelSkillTreeSystem.GetParentSkill1(k->Class, c.skill->m_Skill);
    const int p2 = gMasterLevelSkillTreeSystem.GetParentSkill1(k->Class, p1);
    const float own = Value(c.skill);
    switch (form.level)
    {
    case 1:
        defense = static_cast<int>(defense + own);
        break;
    case 2:
        defense = static_cast<int>(defense + HeldValue(k, p1));
        seconds = static_cast<int>(seconds + own);
        break;
    default:
        if (p1 > 0)
            defense = static_cast<int>(defense + HeldValue(k, p2));
        seconds = static_cast<int>(seconds + HeldValue(k, p1));
        mana = static_cast<int>(mana + own);
        break;
    }
    k->ManaShieldDefenseRate = static_cast<uint8_t>(defense);
    k->ManaShieldManaRate = static_cast<uint8_t>(mana);
    if (form.level != 3 || gObjCanReceiveBuff(&t, form.buff))
        AddBuff(t, form.buff, 21, defense, 28, mana, seconds);
    Announce(*k, c.skill->m_Skill, t.m_Index, 1);
    Recalculate(t);
    if (s.ManaShieldLogsOn != 0)
        gLog.LogAddColor(kShieldLogColour, "[%s] skill time: %d / ManaIncRate: %d / DefenseRate: %d", form.name, seconds,
                         mana, defense);
    return 1;
}

// A new monster of the summon range on a cell of the caster's map; -1 when no slot is free.
int NewSkillMonster(const OBJECT_DATA& k, int x, int y, uint8_t dir)
{
    const int index = gObjAllocSummonSlot();
    if (index < 0)
        return -1;
    OBJECT_DATA& m = gObj[index];
    m.X = m.TX = static_cast<int16_t>(x);
    m.Y = m.TY = static_cast<int16_t>(y);
    m.StartX = static_cast<uint8_t>(x);
    m.StartY = static_cast<uint8_t>(y);
    m.Dir = dir;
    m.MapNumber = k.MapNumber;
    return index;
}
} // namespace

int WizardMagicDefenseStrengthener(const SkillCall& c)
{
    return ManaShield(c, {"WizardMagicDefenseStrengthener", 4, 1});
}

int WizardMagicDefensePrificiency(const SkillCall& c)
{
    return ManaShield(c, {"WizardMagicDefensePrificiency", 4, 2});
}

int WizardMagicDefenseMastery(const SkillCall& c)
{
    return ManaShield(c, {"WizardMagicDefenseMastery", 140, 3});
}

int MLS_CriticalDamagePartyBuff(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !UserOrOwned(*k) || k->Class != 4)
        return 0;
    CMasterLevelSkillTreeSystem& tree = gMasterLevelSkillTreeSystem;
    const int number = c.skill->m_Skill;
    const float b3 = tree.GetBrandSkillValue(k, number, 3);
    const float b2 = tree.GetBrandSkillValue(k, number, 2);
    const float b1 = tree.GetBrandSkillValue(k, number, 1);
    const auto value = static_cast<int>(b3 + (k->Leadership + k->AddLeadership) / 25 + Energy(*k) / 30);
    const auto seconds = static_cast<int>(b2 + Energy(*k) / 10 + 60);
    k->CriticalBuffExtraValue = static_cast<int>(Value(c.skill));
    for (OBJECT_DATA* m : PartyMembersNear(*k, 10))
    {
        if (gObjCanReceiveBuff(m, 149))
            AddBuff(*m, 149, 17, value, 55, static_cast<int>(b1), seconds);
        DurationNotice(*m, seconds);
        Announce(*k, number, m->m_Index, 1);
    }
    return 1;
}

int MLS_SummonSkillMonster(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || IsChaosCastleMap(k->MapNumber))
        return 0;
    if (k->SummonIndex >= 0)
    {
        const OBJECT_DATA* old = At(k->SummonIndex);
        const bool living = old != nullptr && old->Life > 0;
        const uint8_t gone[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
        ClientPacketSend(k->m_Index, gone, sizeof(gone));
        gObjRemoveSummonedMonster(k->m_Index);
        // Used with a living summon the skill dismisses it; one without life is replaced.
        if (living)
            return 1;
    }
    // The client names the cell: it must lie within the skill's reach and be one a monster can stand on.
    if (!PointInReach(*k, c) || !IsValidMapNumber(k->MapNumber) ||
        (MapC[k->MapNumber].GetCellAttribute(c.x, c.y) & MAP_ATTR_BLOCKED) != 0)
    {
        gLog.LogAdd("[%s][%s] Summon cell [%d,%d] refused: out of reach or blocked", k->AccountID, k->Name, c.x, c.y);
        return 0;
    }
    const int index = NewSkillMonster(*k, c.x, c.y, 2);
    if (index < 0)
        return 0;
    if (gObjInitMonsterByClass(index, kIllusionClass) == 0)
    {
        gObjDel(index);
        return 0;
    }
    OBJECT_DATA& m = gObj[index];
    m.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOOD_MASK); // neither attacking nor in a mood
    m.MoodCounter = 0;
    m.Attribute = 100;
    m.TargetNumber = -1;
    m.SummonIndex = k->m_Index;
    k->SummonIndex = index;
    m.PathCount = 0;
    m.MoveRange = 15;
    m.MaxLife = (k->mLevel + k->Level) * k->MaxLife / 20;
    m.Life = m.MaxLife;
    m.DamageMax = k->MagicDamageMax * 2;
    m.DamageMin = static_cast<int>(k->MagicDamageMin * 1.5);
    m.SpawnTick = GetTickCount();
    m.RegenDelay = 1500;
    m.LifeSeconds = gMagicDamage.Row(c.skill->m_Skill).Duration;
    std::memcpy(m.CharSet, k->CharSet, sizeof(m.CharSet));
    if (static_cast<int>(m.MaxLife) > 0)
        GCSummonLifePercentSend(k->m_Index, static_cast<int>(m.MaxLife), static_cast<int>(m.Life));
    return 1;
}

int MLS_ShadowStep(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    if (IsUser(*k) && !CObjUseSkill::CheckSkillRange(c.skill->m_Skill, k->X, k->Y, k->X, k->Y))
        return 0;
    Announce(*k, 651, k->m_Index, 1);
    gLog.LogAdd("[%s][%s] Use ShadowStep Skill", k->AccountID, k->Name);
    return 1;
}

int MLS_Evasion(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    if (gObjCanReceiveBuff(k, 214))
        AddBuff(*k, 214, 0, 0, 0, 0, 7);
    Announce(*k, 652, k->m_Index, 1);
    gLog.LogAdd("[%s][%s] Use Evasion Skill (Character Level : %d)(ChangeUp: %d)", k->AccountID, k->Name, k->Level,
                k->ChangeUp);
    for (int buff : {56, 57, 61, 65, 72, 73, 86, 146, 147, 178, 241})
        gObjRemoveBuffEffect(k, buff);
    return 1;
}

int MLS_Paralyze(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr)
        return 0;
    const bool inGrid = IsValidMapNumber(k->MapNumber) && k->X >= 0 && k->X < 256 && k->Y >= 0 && k->Y < 256;
    if (inGrid && MapC[k->MapNumber].GetCellAttribute(k->X, k->Y) == 0)
    {
        NoticeToCaster(*k, "[GetAttr] Error");
        return 0;
    }
    if (gMAttr.FindByClass(kTrapClass) == nullptr)
    {
        NoticeToCaster(*k, "Result-Monster Not Found");
        return 0;
    }
    const int index = NewSkillMonster(*k, k->X, k->Y, static_cast<uint8_t>(platform::rand() % 8));
    if (index < 0)
        return 0;
    if (gObjInitMonsterByClass(index, kTrapClass) == 0)
    {
        gLog.LogAdd(
            "[MSRenewal][%s][%s][PARALYZE] Use Fail!! MonsterClass : [%d], MonsterIndex : [%d], Map[%d], X[%d], "
            "Y[%d]",
            k->AccountID, k->Name, kTrapClass, index, k->MapNumber.Value(), k->X.Value(), k->Y.Value());
        gObjDel(index);
        return 0;
    }
    OBJECT_DATA& m = gObj[index];
    const int number = c.skill->m_Skill;
    m.PosNum = -1;
    m.X = m.TX = k->X;
    m.Y = m.TY = k->Y;
    m.MapNumber = k->MapNumber;
    m.BuffFieldOwner = k->m_Index; // the trap owner: the field's removal and its kills read it
    m.Level = static_cast<int16_t>(number == 661 ? 1 : 2);
    m.LifeSeconds = gMagicDamage.Row(number).Duration;
    if (number == 662)
        m.MagicDamageMax = static_cast<int>(HeldValue(k, 662) + 500);
    m.RegenDelay = 0;
    m.Attribute = 65;
    m.SpawnTick = GetTickCount();
    gLog.LogAdd("[MSRenewal][%s][%s][PARALYZE] Use Success!! MonsterClass : [%d], MonsterIndex : [%d], Map[%d], "
                "X[%d], Y[%d]",
                k->AccountID, k->Name, kTrapClass, index, m.MapNumber.Value(), m.X.Value(), m.Y.Value());
    return 1;
}

int MLS_Obsidian(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 7)
        return 0;
    const float divisor = gConfigArdo.ObsidianConst;
    if (DivisorMissing(divisor == 0.0f ? 0 : 1, "MLS_Obsidian", "ObsidianConst"))
        return 0;
    const auto value = static_cast<int>(Value(c.skill) + static_cast<int>((k->Strength + k->AddStrength) / divisor));
    const auto members = PartyMembersNear(*k, 10);
    const bool party = k->PartyNumber >= 0 && members.size() > 1;
    for (OBJECT_DATA* m : members)
    {
        if (m->Connected >= PLAYER_PLAYING &&
            (gObjHasBuffWithValue(m, 217, value) || gObjHasBuffWithValue(m, 220, value)))
        {
            Announce(*k, 273, m->m_Index, 0);
            Recalculate(*m);
            continue;
        }
        gObjRemoveBuffEffect(m, 220);
        AddBuff(*m, 220, 92, value, 0, 0, static_cast<int>(gConfigArdo.ObsidianTimeConst), -1, party ? value : 0);
        Recalculate(*m);
        Announce(*k, 273, m->m_Index, 1);
    }
    return 1;
}

int MLS_ArmorBreaker(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || k->Class != 7)
        return 0;
    const bool strengthened = c.skill->m_Skill == 701;
    const int buff = strengthened ? 226 : 219;
    const int seconds = strengthened ? 60 - static_cast<int>(Value(c.skill)) : 60;
    if (gObjCanReceiveBuff(k, buff))
        AddBuff(*k, buff, 95, 500, 0, 0, seconds);
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    Recalculate(*k);
    gLog.LogAdd("[%s][%s] Use ArmorBreaker Skill (Character Level : %d)(ChangeUp: %d)", k->AccountID, k->Name,
                k->Level, k->ChangeUp);
    return 1;
}

int MLS_TimedBuff221(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 7)
        return 0;
    const float chance = HeldValue(k, 703) + 10;
    k->BuffChanceRate = chance;
    AddBuff(*k, 221, 0, 0, 0, 0, 30, -1, static_cast<int>(chance));
    Recalculate(*k);
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    return 1;
}

int MLS_Wrath(const SkillCall& c)
{
    OBJECT_DATA* k = At(c.caster);
    if (k == nullptr || !UserOrOwned(*k) || k->Class != 7)
        return 0;
    for (int buff : {218, 223, 224})
        if (gObjHasBuffEffect(k, buff))
            gObjRemoveBuffEffect(k, buff);
    const MasterFigureValues& m = k->MasterEffects;
    const auto value1 = static_cast<int>(k->DamageRightMax * gConfigArdo.WrathDamageInc);
    auto defense = static_cast<int>(k->Defense * gConfigArdo.WrathDefenseDec);
    if (c.skill->m_Skill == 710 && m.MasterEffect710 > 0)
        defense = static_cast<int>(defense + m.MasterEffect710);
    int seconds = static_cast<int>(gConfigArdo.WrathDuration);
    if (m.MasterEffect708 > 0)
        seconds = static_cast<int>(seconds + m.MasterEffect708);
    AddBuff(*k, c.skill->m_Skill == 708 ? 223 : 224, 93, value1, 94, defense, seconds);
    Recalculate(*k);
    Announce(*k, c.skill->m_Skill, k->m_Index, 1);
    return 1;
}
