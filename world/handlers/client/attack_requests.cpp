#include "world/handlers/client/attack_requests.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/calc_character.h"
#include "world/data/combat/combo_attack.h"
#include "world/combat/obj_attack.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/language_system.h"
#include "world/objects/attack_checks.h"
#include "world/objects/magic_slots.h"
#include "world/objects/map.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_use.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
#pragma pack(push, 1)
struct PMSG_ATTACK // DF
{
    PBMSG_HEAD h;
    uint8_t TargetH;
    uint8_t TargetL;
    uint8_t Action;
    uint8_t Dir;
};
static_assert(sizeof(PMSG_ATTACK) == 7);

struct PMSG_ACTION // 18
{
    PBMSG_HEAD h;
    uint8_t Dir;
    uint8_t Action;
};
static_assert(sizeof(PMSG_ACTION) == 5);

struct PMSG_MAGIC_ATTACK // 19 and 4A
{
    PBMSG_HEAD h;
    uint8_t TargetH;
    uint8_t SkillH;
    uint8_t TargetL;
    uint8_t SkillL;
};
static_assert(sizeof(PMSG_MAGIC_ATTACK) == 7);

struct PMSG_RAGE_TARGETS // 4B
{
    PBMSG_HEAD h;
    uint8_t SkillH;
    uint8_t SkillL;
    uint8_t TargetH;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_RAGE_TARGETS) == 7);

struct PMSG_MAGIC_CANCEL // 1B
{
    PBMSG_HEAD h;
    uint8_t SkillH;
    uint8_t SkillL;
};
static_assert(sizeof(PMSG_MAGIC_CANCEL) == 5);

struct PMSG_DURATION_MAGIC // 1E
{
    PBMSG_HEAD h;
    uint8_t X;
    uint8_t SkillH;
    uint8_t Y;
    uint8_t SkillL;
    uint8_t Dir;
    uint8_t TargetH;
    uint8_t Unused;
    uint8_t TargetL;
    uint8_t TargetPos;
    uint8_t Key;
};
static_assert(sizeof(PMSG_DURATION_MAGIC) == 13);

struct PMSG_MULTI_SKILL_HEAD // D3
{
    PBMSG_HEAD h;
    uint8_t SkillH;
    uint8_t Count;
    uint8_t SkillL;
    uint8_t Gap;
    uint8_t Serial;
    uint8_t Gap2;
};
static_assert(sizeof(PMSG_MULTI_SKILL_HEAD) == 9);

struct PMSG_MULTI_SKILL_ENTRY
{
    uint8_t TargetH;
    uint8_t Key;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_MULTI_SKILL_ENTRY) == 3);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint32_t kActionWindowMs = 500;
constexpr int kActionLimit = 9;
constexpr int kMaxMultiTargets = 5;
constexpr uint32_t kMultiHitAfterCastMs = 8000;
constexpr int kMultiHitPerCast = 5;
constexpr uint32_t kDurationKeyLifeMs = 15000;
constexpr int kMonsterCluster = 10;
constexpr int kMultiHitReach = 13;
constexpr int kClassNameText = 202;
constexpr uint16_t kNoTarget = 10000;
constexpr int kDurationKeyBytes = 5; // the stamp's tick and a use count

// Master skills that may hit several targets.
constexpr int kMasterMultiSkills[][2] = {
    {326, 333}, {336, 337}, {339, 340}, {342, 344}, {346, 346}, {356, 356}, {360, 360}, {363, 363},
    {378, 389}, {391, 393}, {403, 404}, {406, 406}, {411, 411}, {413, 420}, {424, 433}, {441, 441},
    {459, 463}, {466, 466}, {468, 470}, {472, 472}, {479, 484}, {486, 497}, {508, 510}, {512, 512},
    {514, 516}, {518, 524}, {539, 539}, {551, 552}, {554, 556}, {558, 567}, {575, 575}, {577, 577},
    {687, 688}, {690, 701}, {703, 703}, {706, 706}, {708, 710}};
// Other skills that may hit several targets.
constexpr int kMultiSkills[][2] = {{5, 5},   {8, 10},  {12, 14},   {24, 24},   {47, 47},  {50, 50},
                                   {52, 52}, {55, 55}, {78, 78},   {277, 277}, {279, 279}, {723, 739}};
constexpr int kRefusedMultiSkills[] = {41, 42, 43, 330, 331, 332, 333, 336, 339, 342};
constexpr int kSerialSkills[] = {24, 78, 418, 520, 414, 518};
constexpr int kDurationKeySkills[] = {9, 385, 487};

template <size_t N>
bool InRanges(const int (&ranges)[N][2], int skill)
{
    for (const auto& r : ranges)
        if (skill >= r[0] && skill <= r[1])
            return true;
    return false;
}

template <size_t N>
bool OneOf(const int (&list)[N], int skill)
{
    return std::find(std::begin(list), std::end(list), skill) != std::end(list);
}

bool IsLocked(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0);
}

bool IsMasterSkill(int skill)
{
    if (skill > 799)
        return false;
    const int useType = gMagicDamage.GetSkillUseType(skill);
    return useType == 3 || useType == 4;
}

bool TeleportBlocksSkill(const OBJECT_DATA& o)
{
    return o.Teleport != 0 && !CObjUseSkill::CanDarkWizardUseSkillsWhileTeleport;
}

int GuildStatusOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildStatus : -1;
}

// The user's skill list or, for any other sender, the slot the number names.
CMagicInf* LookUpSkill(OBJECT_DATA& o, int skill)
{
    return o.Type == OBJ_USER ? gObjFindMagic(&o, skill) : gObjGetMagicSlot(&o, skill);
}

// The skill checks a user must pass; the log lines carry the handler's head and name.
bool UserMayUseSkill(OBJECT_DATA& o, int skill, int target, const char* who)
{
    if (skill == 63 && (gObjIndexInRange(o.DuelPartner) || (gObjIndexInRange(target) &&
                                                            gObjIndexInRange(gObj[target].DuelPartner))))
        return false;
    if (gMagicDamage.IsClassSkill(o.Class, o.ChangeUp, skill) <= 0)
        return false;
    if (!gMagicDamage.CheckSkillStatus(skill, GuildStatusOf(o)))
    {
        gLog.LogAdd("%s - Invalid Status", who);
        return false;
    }
    if (skill > 799 || o.KillCounter < gMagicDamage.GetRequireKillCount(skill))
    {
        gLog.LogAdd("%s - Invalid KillCount", who);
        return false;
    }
    return true;
}

// The skill-distance guard; a kick, or a close for the chained strike.
void SkillDistanceGuard(OBJECT_DATA& o, bool closeInsteadOfKick)
{
    const uint32_t now = GetTickCount();
    if (now - o.SkillDistanceWindowTick > static_cast<uint32_t>(gSkillDistanceKickCheckTime) * 1000u)
    {
        o.SkillDistanceErrorCount = 0;
        o.SkillDistanceWindowTick = now;
    }
    ++o.SkillDistanceErrorCount;
    if (o.SkillDistanceErrorCount <= gSkillDistanceKickCount)
        return;
    if (gSkillDistanceKick != 0)
    {
        gLog.LogAdd("[SKILL DISTANCE CHECK] [%s][%s] Kick Invalid Skill Area User. count(%d)", o.AccountID, o.Name,
                    o.SkillDistanceErrorCount);
        if (closeInsteadOfKick)
            CloseClient(o.m_Index);
        else
            GCAntiHackKickSend(o.m_Index);
    }
    else
    {
        o.SkillDistanceErrorCount = 0;
    }
}

// True when the attack may go on; false after a kick.
bool AttackSpeedGuard(OBJECT_DATA& o)
{
    const uint32_t now = GetTickCount();
    const uint32_t elapsed = now - o.LastAttackTick;
    bool goOn = true;
    if (o.AttackIntervalMs > 0 && elapsed < static_cast<uint32_t>(o.AttackIntervalMs))
    {
        ++o.TooFastCount;
        o.TooFastSum += elapsed;
        if (o.TooFastCount > static_cast<uint32_t>(gHackCheckCount))
        {
            ++o.HackDetectCount;
            o.SpeedHackPenalty = gSpeedHackPenalty;
            if (gIsKickDetecHackCountLimit != 0)
            {
                if (o.HackDetectCount > gDetectedHackKickCount)
                {
                    gLog.LogAdd("[%s][%s] Kick DetecHackCountLimit Over User (%d)", o.AccountID, o.Name,
                                o.HackDetectCount);
                    GCAntiHackKickSend(o.m_Index);
                    goOn = false;
                }
                else
                {
                    gLog.LogAdd("[%s][%s] Attack Speed Is Wrong Normal (%d)(%d) Penalty %d", o.AccountID, o.Name,
                                o.AttackIntervalMs, static_cast<int>(o.TooFastSum / o.TooFastCount),
                                o.SpeedHackPenalty);
                }
            }
        }
    }
    else
    {
        o.TooFastSum = 0;
        o.TooFastCount = 0;
    }
    o.LastAttackTick = now;
    return goOn;
}

uint8_t* DurationKeySlot(const OBJECT_DATA& o, int key)
{
    if (o.DurationKeys == nullptr || key < 1 || key > DURATION_KEY_COUNT)
        return nullptr;
    return o.DurationKeys + (key - 1) * kDurationKeyBytes;
}

void StampDurationKey(OBJECT_DATA& o, int key)
{
    if (uint8_t* slot = DurationKeySlot(o, key))
        PutLE32(slot, GetTickCount());
}
} // namespace

uint32_t DurationKeyTick(const OBJECT_DATA& o, int key)
{
    const uint8_t* slot = DurationKeySlot(o, key);
    return slot != nullptr ? GetLE32(slot) : 0;
}

void CGAttack(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_ATTACK>(packet, length, index, "CGAttack");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    const int target = (request->TargetH << 8) | request->TargetL;
    if (!gObjIndexInRange(target))
    {
        gLog.LogAdd("[CGAttack] [UserIndex Error] :%s %d %d", kSource, __LINE__, target);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& t = gObj[target];
    if (t.Live == 0 || IsLocked(o))
        return;
    if (!AttackSpeedGuard(o))
        return;
    if (gIsIgnorePacketHackDetect != 0 && o.SpeedHackPenalty > 0)
    {
        --o.SpeedHackPenalty;
        gLog.LogAdd("[%s][%s] %s Apply Attack Speed Penalty (%d left)", o.AccountID, o.Name,
                    gLanguage.GetText(kClassNameText + o.Class), o.SpeedHackPenalty);
        return;
    }
    o.Dir = request->Dir;
    GCActionSend(&o, request->Action, index, target);
    gComboAttack.CheckComboStage(index, 0);
    gObjAttack.ResolveAttack(&o, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
}

void CGActionRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : action protocol index error %s %d", kSource, __LINE__);
        return;
    }
    const auto* request = ClientFrameAs<PMSG_ACTION>(packet, length, index, "CGActionRecv");
    if (request == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (request->Dir > 7 || length > static_cast<int>(sizeof(PMSG_ACTION)))
    {
        gLog.LogAdd("[%s][%s]DC Hack detected user", o.AccountID, o.Name);
        GCAntiHackKickSend(index);
    }
    o.ActionNumber = request->Action;
    o.Dir = request->Dir;
    switch (request->Action)
    {
    case 0x80:
        o.PostureWord = 0x0280;
        break;
    case 0x81:
        o.PostureWord = 0x0381;
        break;
    case 0x82:
        o.PostureWord = 0x0482;
        break;
    default:
        break;
    }
    const uint32_t now = GetTickCount();
    if (now - o.LastActionTick < kActionWindowMs)
    {
        ++o.ActionCount;
        if (o.ActionCount > kActionLimit)
        {
            gLog.LogAdd("[ERROR] lpObj->m_ActionCount > 9");
            GCAntiHackKickSend(index);
            return;
        }
    }
    else
    {
        o.ActionCount = 0;
    }
    o.LastActionTick = now;
    // A five-byte request carries no target: the relay names none.
    const int target = length >= 7 ? GetBE16(packet + 5) : 0;
    uint8_t frame[9] = {0xC1, 0x09, 0x18};
    PutBE16(frame + 3, index);
    frame[5] = o.Dir;
    frame[6] = o.ActionNumber;
    PutBE16(frame + 7, target);
    if (o.WatcherList == nullptr)
        return;
    const int entries = gObjViewportLength(o);
    for (int i = 0; i < entries; ++i)
    {
        const VIEWPORT_ENTRY& e = o.WatcherList[i];
        if (e.state != 0 && e.type == OBJ_USER)
            ClientPacketSend(e.index, frame, sizeof(frame));
    }
}

void CGMagicAttack(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_MAGIC_ATTACK>(packet, length, index, "CGMagicAttack");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    int target = (request->TargetH << 8) | request->TargetL;
    const int skill = (request->SkillH << 8) | request->SkillL;
    if (!gObjIndexInRange(target))
    {
        gLog.LogAdd("error :%s %d %d", kSource, __LINE__, target);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    const OBJECT_DATA& t = gObj[target];
    if (t.Live == 0 || t.Connected < PLAYER_LOGGED || o.CloseCount > 0 || IsLocked(o))
        return;
    const int reason = gObjValidateAttackPosition(index, target);
    if (reason != 0)
    {
        gLog.LogAdd("[%s][%s] Try Attack In Not Attack Area [Protocol] (%s:%d,%d) errortype = %d", o.AccountID, o.Name,
                    gLanguage.GetMapName(o.MapNumber.Value()), o.X.Value(), o.Y.Value(), reason);
        if (o.Class == 275)
            o.TargetNumber = -1;
        if (gIsIgnorePacketHackDetect != 0)
            return;
    }
    CMagicInf* magic = nullptr;
    if (o.Type == OBJ_USER)
    {
        if (skill == 58 || skill == 395)
            target = skill;
        magic = gObjFindMagic(&o, skill);
        if (magic == nullptr || !UserMayUseSkill(o, skill, target, "[0x19] CGMagicAttack()"))
            return;
        if (TeleportBlocksSkill(o))
            return;
    }
    else
    {
        magic = gObjGetMagicSlot(&o, skill);
        if (magic == nullptr)
            return;
    }
    // A monster names a slot position: the rules go by the skill that slot holds.
    const int number = magic->m_Skill;
    if (number != 24 && !CObjUseSkill::CheckCastSpeed(index))
        return;
    if (gObjIsSkillInReach(index, target, number) != 0)
    {
        CObjUseSkill::UseSkillOnTarget(index, target, magic);
        return;
    }
    SkillDistanceGuard(o, false);
}

void CGRageAttack(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_MAGIC_ATTACK>(packet, length, index, "CGRageAttack");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.lpUserData == nullptr || TeleportBlocksSkill(o) || o.CloseCount > 0)
        return;
    const int target = (request->TargetH << 8) | request->TargetL;
    const int skill = (request->SkillH << 8) | request->SkillL;
    if (skill == 263 || skill == 559 || skill == 563)
    {
        GCRageAttackSend(&o, skill, o.lpUserData->RageTargets[0]);
        return;
    }
    if (!gObjIndexInRange(target))
    {
        gLog.LogAdd("error :%s %d %d", kSource, __LINE__, target);
        return;
    }
    const OBJECT_DATA& t = gObj[target];
    if (t.Live == 0 || t.Connected < PLAYER_LOGGED)
        return;
    if (!UserMayUseSkill(o, skill, target, "[0x4A] CGRageAttack()") || IsLocked(o))
        return;
    if (gObjIsSkillInReach(index, target, skill) != 0)
    {
        GCRageAttackSend(&o, skill, target);
        return;
    }
    SkillDistanceGuard(o, true);
}

void CGRageTargetListRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_RAGE_TARGETS>(packet, length, index, "CGRageTargetListRecv");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.CloseCount > 0 || o.lpUserData == nullptr)
        return;
    const int requested = (request->SkillH << 8) | request->SkillL;
    const int target = (request->TargetH << 8) | request->TargetL;
    const int skill = requested == 58 ? 40 : requested == 395 ? 392 : requested;
    CMagicInf* magic = gObjFindMagic(&o, skill);
    if (magic == nullptr)
        return;
    uint16_t targets[kMaxMultiTargets] = {};
    if (CObjUseSkill::SelectMarkTargets(index, target, magic, targets) == 0)
        return;
    USER_DATA& user = *o.lpUserData;
    user.RageTargetCount = 0;
    uint8_t frame[16] = {0xC1, 0x10, 0x4B, 0};
    PutLE16(frame + 4, requested);
    for (int i = 0; i < kMaxMultiTargets; ++i)
    {
        user.RageTargets[i] = targets[i];
        if (targets[i] != kNoTarget)
            ++user.RageTargetCount;
        PutLE16(frame + 6 + i * 2, targets[i]);
    }
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGMagicCancelRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_MAGIC_CANCEL>(packet, length, index, "CGMagicCancelRecv");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int skill = (request->SkillH << 8) | request->SkillL;
    struct Cancel
    {
        int skill;
        int buff;
        bool recalculate;
    };
    static constexpr Cancel kCancels[] = {{77, 6, false}, {233, 82, false}, {380, 138, true}, {383, 139, true},
                                          {441, 143, true}};
    for (const Cancel& c : kCancels)
    {
        if (c.skill != skill)
            continue;
        if (HasBuffInSlots(o, {c.buff}))
        {
            gObjRemoveBuffEffect(&o, c.buff);
            if (c.recalculate)
                gObjCalCharacter.Recalculate(index);
        }
        return;
    }
}

void CGDurationMagicRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_DURATION_MAGIC>(packet, length, index, "CGDurationMagicRecv");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Teleport != 0)
        return;
    const int target = (request->TargetH << 8) | request->TargetL;
    CMagicInf* magic = LookUpSkill(o, (request->SkillH << 8) | request->SkillL);
    if (magic == nullptr)
        return;
    const int skill = magic->m_Skill;
    if (o.Type == OBJ_USER)
    {
        if (!gMagicDamage.CheckSkillStatus(skill, GuildStatusOf(o)))
        {
            gLog.LogAdd("[0x1E] CGDurationMagicRecv() - Invalid Status");
            return;
        }
        if (skill > 799 || o.KillCounter < gMagicDamage.GetRequireKillCount(skill))
        {
            gLog.LogAdd("[0x1E] CGDurationMagicRecv() - Invalid KillCount");
            return;
        }
        if (IsLocked(o))
            return;
    }
    if (skill != 24 && !CObjUseSkill::CheckCastSpeed(index))
        return;
    if (!CObjUseSkill::IsDurationSkill(skill))
        return;
    CObjUseSkill::UseSkill(index, magic, request->X, request->Y, request->Dir, request->TargetPos, target);
    if (request->Key >= 1 && request->Key <= DURATION_KEY_COUNT)
        StampDurationKey(o, request->Key);
}

void CGMultiSkillAttackRecv(const uint8_t* packet, int length, int index)
{
    CGMultiSkillAttackRecv(packet, length, index, 0);
}

void CGMultiSkillAttackRecv(const uint8_t* packet, int length, int index, int flag)
{
    const auto* head = ClientFrameAs<PMSG_MULTI_SKILL_HEAD>(packet, length, index, "CGMultiSkillAttackRecv");
    if (head == nullptr || !gObjIndexInRange(index))
        return;
    if (head->h.headcode != 0xD3 || head->Count < 1)
    {
        gLog.LogAdd("error-L3 %s %d", kSource, __LINE__);
        return;
    }
    const int count = std::min<int>(head->Count, kMaxMultiTargets);
    const int needed = static_cast<int>(sizeof(PMSG_MULTI_SKILL_HEAD) + count * sizeof(PMSG_MULTI_SKILL_ENTRY));
    if (length < needed)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGMultiSkillAttackRecv] frame of %d bytes is shorter than its %d [%d]",
                         length, needed, index);
        return;
    }
    const auto* entries = reinterpret_cast<const PMSG_MULTI_SKILL_ENTRY*>(packet + sizeof(PMSG_MULTI_SKILL_HEAD));
    OBJECT_DATA& o = gObj[index];

    if (o.Type == OBJ_USER && IsValidMapNumber(o.MapNumber) &&
        (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0)
    {
        gObjRelocate(index, o.X, o.Y);
        return;
    }
    CMagicInf* magic = LookUpSkill(o, (head->SkillH << 8) | head->SkillL);
    if (IsLocked(o) || o.Teleport != 0 || magic == nullptr)
        return;
    const int skill = magic->m_Skill;
    if (OneOf(kRefusedMultiSkills, skill))
        return;
    if (o.Type == OBJ_USER)
    {
        if (gMagicDamage.IsClassSkill(o.Class, o.ChangeUp, skill) <= 0)
        {
            gLog.LogAdd("It is not his magic [%s][%s][%d]", o.AccountID, o.Name, skill);
            if (o.CloseCount <= 0)
            {
                o.CloseCount = 6;
                o.CloseType = 0;
            }
            return;
        }
        const uint32_t sinceCast = GetTickCount() - o.DurationCastTick;
        if (sinceCast > kMultiHitAfterCastMs)
        {
            gLog.LogAdd("Too long time passed after casting magic [%s][%s] (%d)(%d)", o.AccountID, o.Name,
                        static_cast<int>(sinceCast), skill);
            return;
        }
        if (o.MultiHitCount >= kMultiHitPerCast)
            return;
        ++o.MultiHitCount;
    }
    if (IsMasterSkill(skill))
    {
        if (!InRanges(kMasterMultiSkills, skill))
        {
            gLog.LogAdd("error-L3 %s %d, Skill %d, BaseML %d", kSource, __LINE__, skill, skill);
            return;
        }
    }
    else if (!InRanges(kMultiSkills, skill))
    {
        gLog.LogAdd("Magic Attack Error: Invalid Skill: %d (%s)(%d)", skill, kSource, __LINE__);
        return;
    }
    if (OneOf(kSerialSkills, skill))
    {
        if (o.MultiHitSerial >= 255 && o.MultiHitSerial - head->Serial > 50)
            o.MultiHitSerial = -1;
        if (head->Serial > o.MultiHitSerial)
            o.MultiHitSerial = head->Serial;
    }
    if (OneOf(kDurationKeySkills, skill) && o.Class != 0 && o.Class != 3)
        return;
    if (gIsIgnorePacketHackDetect != 0 && o.SpeedHackPenalty > 0)
    {
        --o.SpeedHackPenalty;
        return;
    }

    int targets[kMaxMultiTargets] = {};
    for (int i = 0; i < count; ++i)
    {
        targets[i] = (entries[i].TargetH << 8) | entries[i].TargetL;
        if (i == 0 || !gObjIndexInRange(targets[0]) || !gObjIndexInRange(targets[i]))
            continue;
        const OBJECT_DATA& first = gObj[targets[0]];
        const OBJECT_DATA& other = gObj[targets[i]];
        if (other.Type != OBJ_MONSTER)
            continue;
        const int dx = first.TX - other.TX;
        const int dy = first.TY - other.TY;
        const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (distance > kMonsterCluster)
            gLog.LogAdd("User Hack Detected [%s][%s] Skill: %d, Monster Distance: %d, Cnt:%d", o.AccountID, o.Name,
                        skill, distance, count);
    }
    for (int i = 0; i < count; ++i)
    {
        const int key = entries[i].Key;
        const int target = targets[i];
        if (OneOf(kDurationKeySkills, skill))
        {
            if (key == 0)
                return;
            const uint32_t stamp = DurationKeyTick(o, key);
            const bool valid = key >= 1 && key <= DURATION_KEY_COUNT && GetTickCount() - stamp < kDurationKeyLifeMs;
            if (!valid)
            {
                const int shown = key >= 1 && key <= DURATION_KEY_COUNT ? static_cast<int>(stamp) : -77;
                gLog.LogAdd("Invalid DurationTime Key = %d ( Time : %d) [%s][%s]", key, shown, o.AccountID, o.Name);
                continue;
            }
        }
        if (gWriteSkillLog != 0)
            gLog.LogAdd("Magic Attack3 : %d, serial = %d, Tgt =  %d, cnt = %d", skill, head->Serial, target, count);
        if (!gObjIndexInRange(target))
            continue;
        OBJECT_DATA& t = gObj[target];
        if (gObjCalDistance(&o, &t) > kMultiHitReach)
            continue;
        if (std::count(targets, targets + count, target) > 1)
        {
            gLog.LogAdd("[ERROR] - pTargetNumber[i] == tNumber");
            GCAntiHackKickSend(index);
            return;
        }
        switch (skill)
        {
        case 55:
            CObjUseSkill::SkillStrike55(index, target);
            gObjAttack.ResolveAttack(&o, &t, magic, 1, 1, 0, 0, 0, 0, 0);
            break;
        case 490:
            MLS_MultiHitDebuff(index, target);
            gObjAttack.ResolveAttack(&o, &t, magic, 1, 1, 0, 0, 0, 0, 0);
            break;
        case 493:
            MLS_MultiHitDebuffStrengthen(index, target, magic);
            gObjAttack.ResolveAttack(&o, &t, magic, 1, 1, 0, 0, 0, 0, 0);
            break;
        case 78:
            if (gSkillAdditionInfo.FireScreamSkill != 0)
                CObjUseSkill::FireScreamHit(index, target, magic);
            break;
        case 277:
            CObjUseSkill::SkillShiningPeak(index, magic, target);
            break;
        case 518:
        case 520:
            MLS_FireScreamExplosion(index, target, magic);
            break;
        default:
            gObjAttack.ResolveAttack(&o, &t, magic, flag, 1, 0, 0, 0, 0, 0);
            break;
        }
    }
}
