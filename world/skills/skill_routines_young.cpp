// The routines of the two youngest classes (6 and 7): the one-target barrages, the marks, the dragon roar and
// phoenix shot areas, their buffs, the shaped frustums 235, 236 and 238, the pentagram buffs 721 and 722 and
// the archangel's will 740.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/script_call.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/geometry.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

using namespace routine;

namespace
{
constexpr uint16_t kNoMark = 10000;

const char* AccountOf(const OBJECT_DATA* o)
{
    return o != nullptr ? o->AccountID : "";
}

int ReachOf(int skill)
{
    return gMagicDamage.GetSkillDistance(skill);
}

bool IsMarkSkill(int skill)
{
    return skill == 263 || skill == 559 || skill == 563;
}

// The one-target check of skills 260-262 and 274.
bool OneTargetAllowed(OBJECT_DATA& k, OBJECT_DATA& t, int skill)
{
    int kind = 0;
    if (!InSeenBy(k, t.m_Index, &kind))
        return false;
    if (kind == OBJ_USER)
    {
        const bool battleZone =
            gConfigread.NonPK == 0 && k.MapNumber <= 116 && g_GensSystem.IsMapBattleZone(k.MapNumber);
        if (!battleZone && IsUser(k) && gMomentPvpAllowed.Ask(&k, &t).value_or(1) != 1)
            return false;
    }
    else if (t.Type != OBJ_MONSTER && HasOwner(t) && t.m_Index != k.DuelPartner)
    {
        return false;
    }
    return Distance(k, t) < ReachOf(skill);
}

// Rule E for the target, which must stand in the caster's seen-by list within three cells.
bool CloseViewportTarget(OBJECT_DATA& k, OBJECT_DATA& t)
{
    return InSeenBy(k, t.m_Index) && IsTargetRuleE(k, t, t.m_Index) && Distance(k, t) <= 3;
}

// The debuff a monk barrage leaves with a chance of 5 percent.
void BarrageDebuff(OBJECT_DATA& k, OBJECT_DATA& t, int skill)
{
    if (skill == 263 || platform::rand() % 100 >= 5)
        return;
    switch (skill)
    {
    case 260:
        AddBuff(t, 76, 29, 5, 0, 0, 10);
        break;
    case 261:
        AddBuff(t, 58, 23, 10, 0, 0, 10);
        break;
    case 262:
        t.LastAttacker = &k;
        t.ExtraActionDelay = 1000;
        t.DelayLevel = 1;
        AddBuff(t, 86, 20, 0, 0, 0, 10, 0, k.m_Index);
        break;
    default:
        break;
    }
}

// A real divisor of the settings that was left at 0 adds nothing.
double RealQuotient(double value, double divisor)
{
    return divisor != 0 ? value / divisor : 0;
}

int Capped(int value, int max)
{
    return max != 0 ? std::min(value, max) : value;
}

bool IsClass7User(const OBJECT_DATA& k)
{
    return IsUser(k) && k.Class == 7;
}

// The Type column of the item attribute table for an inventory position's item.
int HandItemType(const OBJECT_DATA& o, int position)
{
    if (o.pInventory == nullptr)
        return -1;
    const int code = o.pInventory[position].m_Code;
    return IsValidItemCode(code) ? ItemAttribute[code].Type : -1;
}

// (0, 6) turned by the degrees, then by the heading, truncated and added to the caster's cell.
void RayEnd(const OBJECT_DATA& k, float rayDegrees, float headingDegrees, int& x, int& y)
{
    float m[3][4] = {};
    const float ray[3] = {0, 0, rayDegrees};
    AnglesToMatrix(ray, m);
    const float rx = m[0][1] * 6;
    const float ry = m[1][1] * 6;
    const float heading[3] = {0, 0, headingDegrees};
    AnglesToMatrix(heading, m);
    x = k.X + static_cast<int>(m[0][0] * rx + m[0][1] * ry);
    y = k.Y + static_cast<int>(m[1][0] * rx + m[1][1] * ry);
}

bool InCasterFrustum(const OBJECT_DATA& k, const OBJECT_DATA& c)
{
    return gObjIsPointInFrustum(c.X, c.Y, k.m_Index) != 0;
}

// The class-6 party buffs 267 and 268: each member announces the skill to itself.
void PartyBuff(OBJECT_DATA& k, int distance, int skill, int buff, int effect, int value, int duration, bool recalc)
{
    for (OBJECT_DATA* m : PartyNear(k, distance))
    {
        AddBuff(*m, buff, effect, value, 0, 0, duration);
        Announce(*m, skill, m->m_Index);
        if (recalc)
            Recalculate(*m);
    }
}

// Skill 273 on one object: a stronger or lasting shield stays and the failure is shown.
void ObsidianOn(OBJECT_DATA& k, OBJECT_DATA& m, int v, int replacedNotice)
{
    if (gObjHasBuffWithValue(&m, 217, v) || gObjHasBuffWithValue(&m, 220, v))
    {
        Announce(k, 273, m.m_Index, 0);
        Recalculate(m);
        return;
    }
    if (gObjHasBuffEffect(&m, 220))
        gObjRemoveBuffEffect(&m, 220);
    AddBuff(m, 217, 92, v, 0, 0, static_cast<int>(gConfigArdo.ObsidianTimeConst), replacedNotice);
    Recalculate(m);
    Announce(k, 273, m.m_Index);
}

// C3 10 4B: the marked targets, to the caster.
void SendMarks(OBJECT_DATA& k, int skill, const uint16_t (&list)[5])
{
    uint8_t frame[16] = {0xC3, 0x10, 0x4B, 0};
    frame[4] = static_cast<uint8_t>(skill);
    frame[5] = static_cast<uint8_t>(skill >> 8);
    for (int i = 0; i < 5; ++i)
    {
        frame[6 + 2 * i] = static_cast<uint8_t>(list[i]);
        frame[7 + 2 * i] = static_cast<uint8_t>(list[i] >> 8);
    }
    ClientPacketSend(k.m_Index, frame, sizeof(frame));
}

constexpr int kKeptByPentagram[] = {62, 63, 64, 83, 84, 85, 106, 107, 108, 120, 187};

bool KeptByPentagram(int buff)
{
    return std::find(std::begin(kKeptByPentagram), std::end(kKeptByPentagram), buff) != std::end(kKeptByPentagram);
}
} // namespace

int CObjUseSkill::SkillMonkBarrageJustOneTarget(int caster, CMagicInf* skill, int target)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return 0;
    OBJECT_DATA* t = At(target);
    if (t == nullptr)
    {
        gLog.LogAdd("[InvalidTargetIndex][SkillMonkBarrageJustOneTarget] Index :%d , AccountID : %s", k->m_Index,
                    k->AccountID);
        return 0;
    }
    const int number = skill->m_Skill;
    if (!OneTargetAllowed(*k, *t, number))
        return 1;
    BarrageDebuff(*k, *t, number);
    const int count = number == 260 || number == 262 ? 5 : 3;
    for (int j = 1; j < count; ++j)
        Hit(*k, *t, skill, j % (count - 1) == 1 ? 1 : 0, 0, j);
    return 1;
}

int SkillMonkBarrage(const SkillCall& call)
{
    return CObjUseSkill::SkillMonkBarrageJustOneTarget(call.caster, call.skill, call.target);
}

int CObjUseSkill::SkillBarrageJustOneTarget(int caster, CMagicInf* skill, int target)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return 0;
    OBJECT_DATA* t = At(target);
    if (t == nullptr)
    {
        gLog.LogAdd("[InvalidTargetIndex][SkillBarrageJustOneTarget] Index :%d, AccountID : %s ", k->m_Index,
                    k->AccountID);
        return 0;
    }
    if (!CloseViewportTarget(*k, *t))
        return 1;
    const int count = skill->m_Skill == 274 ? 3 : skill->m_Skill == 276 ? 2 : 0;
    for (int j = 1; j <= count; ++j)
        Hit(*k, *t, skill, j == count ? 1 : 0, 0, j);
    return 1;
}

int SkillBarrage276(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    CObjUseSkill::SkillBarrageJustOneTarget(call.caster, call.skill, call.target);
    Announce(*k, 276, call.target);
    return 1;
}

int CObjUseSkill::SkillGrowLancerAttackOneTarget(int caster, CMagicInf* skill, int target)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr)
        return 0;
    OBJECT_DATA* t = At(target);
    if (t == nullptr)
    {
        gLog.LogAdd("[InvalidTargetIndex][SkillGrowLancerAttackOneTarget] Index :%d , AccountID : %s", k->m_Index,
                    k->AccountID);
        return 0;
    }
    if (!OneTargetAllowed(*k, *t, skill->m_Skill))
        return 1;
    Hit(*k, *t, skill, 1, 0, 1);
    Hit(*k, *t, skill, 0, 0, 2);
    // The closing strike is a plain one: skill 0 at level 0.
    Hit(*k, *t, gMagicDamage.GetDefaultSkillEntry(0), 1);
    return 1;
}

int SkillGrowLancerStrike(const SkillCall& call)
{
    return CObjUseSkill::SkillGrowLancerAttackOneTarget(call.caster, call.skill, call.target);
}

int CObjUseSkill::SkillShiningPeak(int caster, CMagicInf* skill, int target)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr)
    {
        // No object stands behind an invalid index: its account is shown empty.
        gLog.LogAdd("[InvalidIndex][SkillShiningPeak] Index :%d, AccountID : %s ", caster, AccountOf(k));
        return 0;
    }
    OBJECT_DATA* t = At(target);
    if (t == nullptr)
    {
        gLog.LogAdd("[InvalidTargetIndex][SkillShiningPeak] Index :%d , AccountID : %s ", k->m_Index, k->AccountID);
        return 0;
    }
    if (skill == nullptr || !CloseViewportTarget(*k, *t))
        return 1;
    for (int j = 1; j <= 4; ++j)
        Hit(*k, *t, skill, j == 4 ? 1 : 0, 0, j);
    return 1;
}

int SkillShiningPeakRoutine(const SkillCall& call)
{
    return CObjUseSkill::SkillShiningPeak(call.caster, call.skill, call.target);
}

int CObjUseSkill::SelectMarkTargets(int caster, int target, CMagicInf* skill, uint16_t (&list)[5])
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || skill == nullptr || !IsMarkSkill(skill->m_Skill))
        return 0;
    const int reach = ReachOf(skill->m_Skill);
    int i = 0;
    int kind = 0;
    OBJECT_DATA* t = At(target);
    if (target != 0 && t != nullptr && InSeenBy(*k, target, &kind) && kind == OBJ_USER &&
        CObjUseSkill::GetPointDistance(k->X, k->Y, t->X, t->Y) < reach)
        list[i++] = static_cast<uint16_t>(target);
    ForEachSeenBy(*k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& c) {
        const bool kindOk = (entry.type == OBJ_USER && c.m_Index == target) || IsUnownedMonsterEntry(c, entry.type) ||
                            c.m_Index == k->DuelPartner || IsGuildWarTarget(*k, c);
        if (!kindOk || gObjIsAttackableTarget(&c) == 0 || Distance(*k, c) >= reach)
            return true;
        list[i] = static_cast<uint16_t>(c.m_Index);
        return ++i < 5;
    });
    return 1;
}

void CObjUseSkill::SkillMarkTargets(int caster, int target, CMagicInf* skill)
{
    OBJECT_DATA* k = At(caster);
    uint16_t list[5] = {kNoMark, kNoMark, kNoMark, kNoMark, kNoMark};
    if (k == nullptr || k->CloseCount >= 0 || skill == nullptr || SelectMarkTargets(caster, target, skill, list) != 1)
        return;
    int marked = 0;
    for (uint16_t index : list)
    {
        if (index == kNoMark)
            continue;
        ++marked;
        gObjQueueDelayedMessage(k, 61, k->m_Index, 150 * marked, skill->m_Skill, index);
    }
    if (k->lpUserData != nullptr)
    {
        std::copy(std::begin(list), std::end(list), std::begin(k->lpUserData->RageTargets));
        k->lpUserData->RageTargetCount = static_cast<uint16_t>(marked);
    }
    SendMarks(*k, skill->m_Skill, list);
}

int SkillMarks(const SkillCall& call)
{
    CObjUseSkill::SkillMarkTargets(call.caster, call.target, call.skill);
    return 1;
}

int SkillDragonRoar(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    const int skill = SkillOf(call);
    OBJECT_DATA* t = At(call.target);
    if (t == nullptr)
    {
        if (skill == 264)
            gLog.LogAdd("[InvalidTargetIndex][CObjUseSkill.UseSkill][AT_SKILL_DRAGON_ROAR] Index :%d , AccountID : %s ",
                        k->m_Index, k->AccountID);
        else
            gLog.LogAdd("[InvalidTargetIndex][CObjUseSkill.UseSkill][AT_SKILL_PHOENIXSHOT] Index :%d , AccountID : %s ",
                        k->m_Index, k->AccountID);
        return 0;
    }
    CObjUseSkill::SkillAreaAtPoint(k->m_Index, call.skill, t->X, t->Y, t->m_Index, skill == 264 ? 3 : 2, 0);
    return 1;
}

int SkillIgnoreDefense(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUser(*k) || k->Class != 6)
        return 0;
    const RageFighterSkillSettings& s = gConfigArdo.RageFighterSkill;
    const int value = Capped(static_cast<int>(RealQuotient(k->AddEnergy + k->Energy - s.IgnoreDefenseEffectSub,
                                                           s.IgnoreDefenseEffectDiv) +
                                              s.IgnoreDefenseEffectStart),
                             s.IgnoreDefenseEffectMax);
    AddBuff(*k, 129, 72, value, 0, 0, k->Energy / 5 + 60);
    Announce(*k, 266, k->m_Index);
    return 1;
}

int SkillIncreaseHealth(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k) || k->Class != 6)
        return 0;
    const RageFighterSkillSettings& s = gConfigArdo.RageFighterSkill;
    const int value = Capped(static_cast<int>(RealQuotient(k->AddEnergy + k->Energy - s.IncreaseHealthEffectSub,
                                                           s.IncreaseHealthEffectDiv) +
                                              s.IncreaseHealthEffectStart),
                             s.IncreaseHealthEffectMax);
    const int time = s.IncreaseHealthTimeDiv > 0 ? k->Energy / s.IncreaseHealthTimeDiv : 0;
    const int duration = Capped(time + s.IncreaseHealthTimeStart, s.IncreaseHealthTimeMax);
    PartyBuff(*k, 4, 267, 130, 73, value, duration, true);
    return 1;
}

int SkillIncreaseBlock(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k) || k->Class != 6)
        return 0;
    const RageFighterSkillSettings& s = gConfigArdo.RageFighterSkill;
    const int base = k->AddEnergy + k->Energy - s.IncreaseBlockEffectSub;
    const int share = s.IncreaseBlockEffectDiv > 0 ? base / s.IncreaseBlockEffectDiv : 0;
    const int value = Capped(share + s.IncreaseBlockEffectStart, s.IncreaseBlockEffectMax);
    const int time = s.IncreaseBlockTimeDiv > 0 ? k->Energy / s.IncreaseBlockTimeDiv : 0;
    const int duration = Capped(time + s.IncreaseBlockTimeStart, s.IncreaseBlockTimeMax);
    PartyBuff(*k, 4, 268, 131, 74, value, duration, false);
    return 1;
}

int SkillAroundTarget271(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr || !IsClass7User(*k))
        return 0;
    const int reach = ReachOf(271);
    ForEachCandidate(*k, kAllEntries, t->m_Index, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (Distance(*t, c) <= reach)
            Hit(*k, c, call.skill, 1);
        return true;
    });
    return 1;
}

int SkillCircleShield(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k) || k->Class != 7)
        return 0;
    int value = 0;
    int rate = 0;
    int duration = 0;
    CallFormulaScript(CObjUseSkill::SkillScript(), "GrowLancerCircleShield", "iii>iii",
                      std::make_tuple(k->Strength + k->AddStrength, k->Dexterity + k->AddDexterity,
                                      k->Energy + k->AddEnergy),
                      value, rate, duration);
    k->CircleShieldRate = static_cast<float>(rate);
    AddBuff(*k, 216, 89, value, 0, 0, duration);
    Announce(*k, 272, k->m_Index);
    return 1;
}

int SkillObsidian(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsClass7User(*k))
        return 0;
    const int v = static_cast<int>(RealQuotient(k->Strength + k->AddStrength, gConfigArdo.ObsidianConst));
    if (k->PartyNumber < 0)
    {
        ObsidianOn(*k, *k, v, 0);
        return 1;
    }
    for (OBJECT_DATA* m : PartyNear(*k, 10))
        if (m->Connected == PLAYER_PLAYING)
            ObsidianOn(*k, *m, v, v);
    return 1;
}

int SkillWrath(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsClass7User(*k))
        return 0;
    AddBuff(*k, 218, 93, static_cast<int>(static_cast<float>(k->DamageRightMax) * gConfigArdo.WrathDamageInc), 94,
            static_cast<int>(static_cast<float>(k->Defense) * gConfigArdo.WrathDefenseDec),
            static_cast<int>(gConfigArdo.WrathDuration));
    Announce(*k, 278, k->m_Index);
    return 1;
}

int SkillNearTen279(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    int counted = 0;
    ForEachSeenBy(*k, kAllEntries, [&](int, const VIEWPORT_ENTRY&, OBJECT_DATA& c) {
        if (!IsTargetRuleE(*k, c, call.target) || Distance(*k, c) > 3)
            return true;
        ++counted;
        if (counted <= 4 || platform::rand() % 2 == 1)
            DelayedHit(*k, c.m_Index, 279, 200);
        return counted < 10;
    });
    return 1;
}

int SkillShaped235(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    CObjUseSkill::SetShapedFrustum(k->m_Index, call.dir, 6, 7, 1, 0);
    const auto heading = static_cast<float>(static_cast<uint8_t>(call.dir) * 360 / 255);
    int ends[5][2] = {};
    const float rays[5] = {40, 20, 0, 340, 320};
    for (int i = 0; i < 5; ++i)
        RayEnd(*k, rays[i], heading, ends[i][0], ends[i][1]);
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (!InCasterFrustum(*k, c))
            return true;
        for (const auto& e : ends)
        {
            const int cross = (e[0] - k->X) * (c.Y - k->Y) - (e[1] - k->Y) * (c.X - k->X);
            if (cross >= -4 && cross <= 4)
                Hit(*k, c, call.skill, 1);
        }
        return true;
    });
    return 1;
}

int SkillShaped236(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    CObjUseSkill::SetShapedFrustum(k->m_Index, call.dir, 2, 4, 5, 0);
    const int reach = ReachOf(236);
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (InCasterFrustum(*k, c) && Distance(*k, c) <= reach)
        {
            Hit(*k, c, call.skill, 1);
            Hit(*k, c, call.skill, 1);
        }
        return true;
    });
    return 1;
}

int SkillShaped238(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    CObjUseSkill::SetShapedFrustum(k->m_Index, call.dir, 1.5, 6, 1.5, 0);
    ForEachSeenBy(*k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& c) {
        const bool counts =
            IsTargetRuleA(*k, c, entry.type, call.target) || (k->Class == 561 && entry.type == OBJ_USER);
        if (!counts || !InCasterFrustum(*k, c))
            return true;
        DelayedHit(*k, c.m_Index, 238, 200);
        if (c.m_Index == call.target)
            DelayedHit(*k, c.m_Index, 238, 300);
        return true;
    });
    return 1;
}

int SkillPentagram721(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || k->SkillGrant721 < 0)
        return 0;
    for (int slot = MAX_BUFF_SLOT - 1; slot >= 0; --slot)
    {
        const int buff = k->Buffs[slot].BuffIndex;
        if (buff == 0 || KeptByPentagram(buff))
            continue;
        const BuffEffectInfo* info = gBuffScriptLoader.GetBuffData(buff);
        if (info != nullptr && info->Type == 1)
            gObjRemoveBuffEffect(k, buff);
    }
    AddBuff(*k, 244, 0, 0, 0, 0, k->SkillGrant721);
    Announce(*k, 721, k->m_Index);
    return 1;
}

int SkillPentagram722(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || k->SkillGrant722 <= 0)
        return 0;
    AddBuff(*k, 245, 0, 0, 0, 0, k->SkillGrant722);
    Announce(*k, 722, k->m_Index);
    return 1;
}

int SkillArchangelWill(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUserOrOwned(*k))
        return 0;
    if (HandItemType(*k, 0) != 8 && HandItemType(*k, 1) != 8)
        return 0;
    for (OBJECT_DATA* m : PartyNear(*k, 10))
    {
        AddBuff(*m, 246, 102, gConfigArdo.ArchangelWillSkillDamage, 101, gConfigArdo.ArchangelWillAttackDamage,
                gConfigArdo.ArchangelWillCoolDown);
        Announce(*k, 740, m->m_Index);
        Recalculate(*m);
    }
    return 1;
}
