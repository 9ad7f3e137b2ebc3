#include "world/skills/skill_use.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/combat/combo_attack.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/base/settings/ini_settings.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/objects/magic_slots.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_routines.h"
#include "world/skills/skill_safe_zone_use.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use_time.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

bool CObjUseSkill::CanDarkWizardUseSkillsWhileTeleport = false;

namespace
{
constexpr int kNovaSkill = 40;
constexpr int kNovaStart = 58;
constexpr int kMasterNovaSkill = 392;
constexpr int kMasterNovaStart = 395;
constexpr int kCloakBuff = 18;
constexpr int kGameMasterBit = 0x20;
constexpr uint16_t kNoMark = 10000;

bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

using rules::InRange;

bool IsMarkSkill(int skill)
{
    return OneOf(skill, {263, 559, 563});
}

bool IsChaosCastleMap(int map)
{
    return InRange(map, 18, 23) || map == 53 || map == 97;
}

std::unique_ptr<CLuaHost>& ScriptHost()
{
    static std::unique_ptr<CLuaHost> host;
    return host;
}

// The safe-zone rule of both roads: an object on a safe cell needs the skill's permission there.
bool SafeZoneAllows(const OBJECT_DATA& o, const CMagicInf* skill)
{
    if (gConfigArdo.EnableAttackBlockInSafeZone != 1 || !IsValidMapNumber(o.MapNumber))
        return true;
    // A cell outside the grid reads as a wall, not as safe.
    if ((MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) == 0)
        return true;
    return gSkillSafeZoneUse.Allows(&o, skill);
}

// The delay rule and the release of a running charge; false ends the use.
bool UserMayGoOn(OBJECT_DATA& o, int skill)
{
    if (o.Type != OBJ_USER || o.lpUserData == nullptr)
        return true;
    USER_DATA& user = *o.lpUserData;
    if (!user.SkillDelay.Check(skill))
        return false;
    const struct
    {
        bool running;
        int skill;
    } charges[] = {{user.DrainSkillA.Active != 0, kNovaSkill}, {user.DrainSkillB.Active != 0, kMasterNovaSkill}};
    for (const auto& charge : charges)
    {
        if (!charge.running || skill == charge.skill)
            continue;
        // The charge goes off in place of the requested skill.
        if (CMagicInf* slot = gObjFindMagic(&o, charge.skill))
            CObjUseSkill::DispatchSkill(o.m_Index, 0, slot, 0);
        return false;
    }
    return true;
}

void StampLastSkill(OBJECT_DATA& o, int skill)
{
    o.LastSkillByte = static_cast<uint8_t>(skill);
    o.LastSkillTick = GetTickCount();
}

// A paid use: its stamp, the mana and stamina left, told to the user.
void Pay(OBJECT_DATA& o, int skill, int mana, int bp)
{
    StampLastSkill(o, skill);
    o.BP = bp;
    o.Mana = mana;
    GCManaSend(o.m_Index, mana, 0xFF, 0, o.BP);
}

// A paid cast of the duration road opens the window of the multi-target hits that carry its damage.
void StampDurationCast(OBJECT_DATA& o)
{
    o.DurationCastTick = o.LastSkillTick;
    o.MultiHitCount = 0;
}

// Skills announced only to their caster on the chaos-castle maps.
bool AnnouncedToCasterOnly(int map, int skill)
{
    if (!IsChaosCastleMap(map))
        return false;
    return OneOf(skill, {16, 26, 27, 28, 48, 266, 267, 268}) ||
           (gMagicDamage.IsMasterSkill(skill) &&
            OneOf(skill, {356, 360, 363, 403, 404, 413, 417, 420, 422, 423, 425, 430, 433, 569, 572, 573}));
}

// Skill 642 moves its point one cell along the heading, unless a wall, void or other block is there.
void StepPoint(int map, int dir, int& x, int& y)
{
    static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const int sector = CObjUseSkill::GetDirectionSector(dir);
    const int nx = x + kSteps[sector][0];
    const int ny = y + kSteps[sector][1];
    if (!IsValidMapNumber(map) || (MapC[map].GetCellAttribute(nx, ny) & (4 | 8 | 16)) != 0)
        return;
    x = nx;
    y = ny;
}

// Marks of skills 263, 559 and 563: consumed by those skills, cleared by any other. The dispatch's answer
// when it ends here, -1 when it goes on.
int HandleMarks(OBJECT_DATA& o, int skill, int target)
{
    if (o.Type != OBJ_USER || o.lpUserData == nullptr)
        return -1;
    USER_DATA& user = *o.lpUserData;
    if (user.RageTargetCount == 0)
        return IsMarkSkill(skill) ? 1 : -1;
    if (IsMarkSkill(skill))
    {
        for (uint16_t& mark : user.RageTargets)
        {
            if (mark != kNoMark && mark == target)
            {
                mark = kNoMark;
                --user.RageTargetCount;
                return -1;
            }
        }
    }
    std::fill(std::begin(user.RageTargets), std::end(user.RageTargets), kNoMark);
    user.RageTargetCount = 0;
    return 0;
}
} // namespace

CLuaHost& CObjUseSkill::SkillScript()
{
    std::unique_ptr<CLuaHost>& host = ScriptHost();
    if (!host)
        host = std::make_unique<CLuaHost>();
    return *host;
}

void CObjUseSkill::LoadSettings()
{
    const std::string path = gConfigread.BuildDataPath("Character\\Skills\\SkillSettings.ini");
    IniFile file;
    if (!file.Load(path))
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
    CanDarkWizardUseSkillsWhileTeleport = file.GetInt("SkillInfo", "CanDarkWizardUseSkillsWhileTeleport", 0) != 0;
    SkillScript().DoFile(gConfigread.BuildDataPath("\\Character\\Skills\\RegularSkillCalc.lua"));
}

bool CObjUseSkill::CheckCastSpeed(int index)
{
    if (!gObjIndexInRange(index))
        return false;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER)
        return true;
    const uint32_t now = GetTickCount();
    const uint32_t elapsed = now - o.LastMagicCastTick;
    if (o.AttackIntervalMs > 0 && elapsed < static_cast<uint32_t>(o.AttackIntervalMs))
    {
        ++o.MagicFastCount;
        o.MagicFastSum += elapsed;
        if (o.MagicFastCount > static_cast<uint32_t>(gHackCheckCount))
        {
            ++o.HackDetectCount;
            if (gIsKickDetecHackCountLimit != 0 && o.HackDetectCount > gDetectedHackKickCount)
            {
                gLog.LogAdd("[%s][%s] Kick DetecHackCountLimit Over User (%d)", o.AccountID, o.Name,
                            o.HackDetectCount);
                CloseClient(index);
                return false;
            }
            o.SpeedHackPenalty = gSpeedHackPenalty;
            if (gIsKickDetecHackCountLimit != 0)
                gLog.LogAdd("[%s][%s] Attack Speed Is Wrong MagicSkill (%d)(%d) Penalty %d", o.AccountID, o.Name,
                            o.AttackIntervalMs, static_cast<int>(o.MagicFastSum / o.MagicFastCount),
                            o.SpeedHackPenalty);
        }
    }
    else
    {
        o.MagicFastSum = 0;
        o.MagicFastCount = 0;
    }
    o.LastMagicCastTick = now;
    if (gIsIgnorePacketHackDetect != 0 && o.SpeedHackPenalty > 0)
    {
        --o.SpeedHackPenalty;
        gLog.LogAdd("[%s][%s] Apply Attack Speed Penalty (%d left)", o.AccountID, o.Name, o.SpeedHackPenalty);
        return false;
    }
    return true;
}

bool CObjUseSkill::IsDurationSkill(int skill)
{
    if (OneOf(skill, {5, 8, 9, 10, 12, 13, 14, 16, 24, 44, 55, 56, 62, 65, 214, 215, 230, 260, 279, 622}) ||
        InRange(skill, 38, 42) || InRange(skill, 47, 52) || InRange(skill, 67, 72) || InRange(skill, 75, 78) ||
        InRange(skill, 217, 219) || InRange(skill, 221, 225) || InRange(skill, 232, 239) ||
        InRange(skill, 262, 268) || InRange(skill, 270, 277) || InRange(skill, 720, 739))
        return true;
    if (!gMagicDamage.IsMasterSkill(skill))
        return false;
    static constexpr int kMasterRanges[][2] = {
        {326, 333}, {336, 337}, {339, 340}, {342, 344}, {346, 346}, {356, 356}, {360, 360}, {363, 363},
        {378, 389}, {391, 393}, {403, 404}, {406, 406}, {411, 411}, {413, 420}, {424, 433}, {441, 441},
        {454, 456}, {458, 463}, {466, 466}, {468, 470}, {472, 472}, {479, 484}, {486, 497}, {508, 510},
        {512, 512}, {514, 524}, {539, 539}, {551, 552}, {554, 556}, {558, 567}, {575, 575}, {577, 577},
        {631, 633}, {642, 642}, {661, 662}, {687, 688}, {690, 701}, {703, 703}, {706, 706}, {708, 710},
    };
    return std::any_of(std::begin(kMasterRanges), std::end(kMasterRanges),
                       [&](const int (&r)[2]) { return InRange(skill, r[0], r[1]); });
}

int CObjUseSkill::GetInfinityArrowExtraMana(const OBJECT_DATA* obj, const CMagicInf* skill)
{
    if (obj == nullptr || skill == nullptr || obj->Type != OBJ_USER || obj->Class != 2 || obj->ChangeUp == 0 ||
        obj->pInventory == nullptr)
        return 0;
    auto* self = const_cast<OBJECT_DATA*>(obj);
    if (!gObjHasBuffEffect(self, 6) && !gObjHasBuffEffect(self, 143))
        return 0;
    const int number = skill->m_Skill;
    if (!OneOf(number, {24, 25, 51, 52, 54, 416, 418, 424}) && !(number == 414 && gMagicDamage.IsMasterSkill(414)))
        return 0;
    const CItem& right = obj->pInventory[0];
    const CItem& left = obj->pInventory[1];
    const int rightCode = right.m_Code;
    const int leftCode = left.m_Code;
    if (OneOf(rightCode, {2064, 2066, 2067, 2074}) || InRange(rightCode, 2056, 2062))
        return leftCode == 2055 ? gSkillAdditionInfo.ArrowManaPlus(left.m_Level)
                                : gSkillAdditionInfo.InfinityArraowMPConsumptionPlus0;
    if ((InRange(leftCode, 2048, 2054) || leftCode == 2065 || InRange(leftCode, 2068, 2073)) && rightCode == 2063)
        return gSkillAdditionInfo.ArrowManaPlus(right.m_Level);
    return gSkillAdditionInfo.InfinityArraowMPConsumptionPlus0;
}

int CObjUseSkill::GetManaLeft(int index, const CMagicInf* skill)
{
    if (!gObjIndexInRange(index) || skill == nullptr)
        return 0;
    const OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER)
        return 0;
    const auto base = static_cast<float>(gMagicDamage.Row(skill->m_Skill).ManaUsage);
    const auto extra = static_cast<float>(GetInfinityArrowExtraMana(&o, skill));
    float cost = base + extra;
    if (gMagicDamage.IsMasterSkill(skill->m_Skill))
        cost = base + base * gMasterLevelSkillTreeSystem.GetMasterSkillManaIncrease(skill->m_Level) / 100.0f + extra;
    cost -= cost * o.ManaCostReduction / 100.0f;
    if (cost < 1.0f)
        cost = 1.0f;
    const double left = o.Mana - cost;
    return left < 0 ? -1 : static_cast<int>(left);
}

int CObjUseSkill::GetBPLeft(int index, const CMagicInf* skill)
{
    if (!gObjIndexInRange(index) || skill == nullptr)
        return 0;
    const OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER)
        return 0;
    const int number = skill->m_Skill;
    const bool known = number >= 0 && number < MAX_SKILL && gMagicDamage.Row(number).Damage != -1;
    const int usage = known ? gMagicDamage.Row(number).BPUsage : 0;
    const int reduction2 = o.lpUserData != nullptr ? o.lpUserData->BPCostReduction2 : 0;
    int cost = usage - usage * reduction2 / 100;
    if (o.BPCostDecrease != 0)
        cost -= cost * o.BPCostDecrease / 100;
    const int left = o.BP - cost;
    return left < 0 ? -1 : left;
}

void CObjUseSkill::UseSkill(int index, CMagicInf* skill, int x, int y, int dir, int targetPos, int target)
{
    if (!gObjIndexInRange(index) || skill == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const int number = skill->m_Skill;
    const int combo = gComboAttack.CheckComboStage(index, number) != 0 ? 1 : 0;
    gSkillUseTime.CheckUseTime(&o, number);
    if (!SafeZoneAllows(o, skill) || !UserMayGoOn(o, number))
        return;
    const int mana = number == 62 ? static_cast<int>(o.Mana) : GetManaLeft(index, skill);
    if (mana < 0)
        return;
    const int bp = gObjCalcStaminaAfterSkill(&o, skill);
    if (bp < 0)
        return;

    Pay(o, number, mana, bp);
    StampDurationCast(o);
    GCDurationMagicSend(&o, number, x, y, dir);

    if (number == 642)
        StepPoint(o.MapNumber, dir, x, y);
    if (gMagicDamage.IsMasterSkill(number))
    {
        gMasterLevelSkillTreeSystem.UseMasterSkill(index, target, skill, combo, x, y, targetPos);
        return;
    }
    const SkillCall call{index, target, skill, combo, x, y, dir, targetPos};
    RunDurationRoutine(call);
}

void CObjUseSkill::UseSkillOnTarget(int index, int target, CMagicInf* skill)
{
    if (!gObjIndexInRange(index) || skill == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const int number = skill->m_Skill;
    gSkillUseTime.CheckUseTime(&o, number);
    if (!SafeZoneAllows(o, skill))
        return;
    const int combo = gComboAttack.CheckComboStage(index, number) != 0 ? 1 : 0;
    if (!UserMayGoOn(o, number))
        return;

    const bool marksPending = o.lpUserData != nullptr && o.lpUserData->RageTargetCount > 1;
    if ((number == kNovaSkill && target != kNovaStart) || (number == kMasterNovaSkill && target != kMasterNovaStart) ||
        (IsMarkSkill(number) && o.Type == OBJ_USER && marksPending))
    {
        DispatchSkill(index, target, skill, combo);
        StampLastSkill(o, number);
        return;
    }
    const int mana = GetManaLeft(index, skill);
    const int bp = GetBPLeft(index, skill);
    if (mana < 0 || bp < 0)
        return;
    if (DispatchSkill(index, target, skill, combo) == 1)
        Pay(o, number, mana, bp);
}

int CObjUseSkill::DispatchSkill(int index, int target, CMagicInf* skill, int combo)
{
    if (!gObjIndexInRange(index) || skill == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    const int number = skill->m_Skill;
    o.LastDispatchedSkill = static_cast<uint16_t>(number);
    if (gObjHasBuffEffect(&o, kCloakBuff) && (o.Authority & kGameMasterBit) == 0)
        RemoveCloak(index);
    if (gMagicDamage.IsMasterSkill(number))
        return gMasterLevelSkillTreeSystem.UseMasterSkill(index, target, skill, combo, 0, 0, 0);
    const int marks = HandleMarks(o, number, target);
    if (marks >= 0)
        return marks;
    const SkillCall call{index, target, skill, combo, 0, 0, 0, 0};
    int answer = 0;
    if (RunTargetRoutine(call, answer))
        return answer;
    if (!gObjIndexInRange(target))
        return 0;
    gMomentAttackDue.Raise(&o, &gObj[target], skill, 1, 0, 0, 0, 0, 0, 0);
    return 1;
}

void GCDurationMagicSend(OBJECT_DATA* caster, int skill, int x, int y, int dir)
{
    if (caster == nullptr)
        return;
    const int index = caster->m_Index;
    const uint8_t frame[10] = {0xC3,
                               0x0A,
                               0x1E,
                               static_cast<uint8_t>(x),
                               static_cast<uint8_t>(y),
                               static_cast<uint8_t>(dir),
                               static_cast<uint8_t>(skill >> 8),
                               static_cast<uint8_t>(index >> 8),
                               static_cast<uint8_t>(skill),
                               static_cast<uint8_t>(index)};
    if (caster->Type == OBJ_USER)
        ClientPacketSend(index, frame, sizeof(frame));
    if (AnnouncedToCasterOnly(caster->MapNumber, skill))
        return;
    ForEachSeenBy(*caster, MAX_VIEWPORT, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA&) {
        if (entry.type == OBJ_USER)
            ClientPacketSend(entry.index, frame, sizeof(frame));
        return true;
    });
}
