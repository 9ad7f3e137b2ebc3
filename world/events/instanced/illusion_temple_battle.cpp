// The illusion temple's battle: the four temple skills with their timers, the kills, the decision of the winner,
// the result message and the winners' reward box.
#include "world/events/instanced/illusion_temple.h"

#include "common/log.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/cash_shop.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "platform/crt_random.h"
#include "world/objects/attack_checks.h"
#include "world/objects/move_checks.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"
#include "world/data/value_ranges.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kProtection = 210;
constexpr int kRestraint = 211;
constexpr int kTeleport = 212;
constexpr int kShieldBurn = 213;
constexpr int kProtectionBuff = 34;
constexpr int kRestraintBuff = 65;
constexpr int kEventMapAskKind = 259;
constexpr int kCoinEvent = 5;

#pragma pack(push, 1)
struct SkillAnswerMsg // C1 0C BF 02
{
    uint8_t head[4];
    uint8_t success;
    uint8_t skillHigh;
    uint8_t skillLow;
    uint8_t reserved;
    uint16_t user;
    uint16_t target;
};
static_assert(sizeof(SkillAnswerMsg) == 12);

struct SkillEndMsg // C1 08 BF 63
{
    uint8_t head[4];
    uint8_t skillHigh;
    uint8_t skillLow;
    uint16_t user;
};
static_assert(sizeof(SkillEndMsg) == 8);

struct ResultEntry
{
    char name[10];
    uint8_t map;
    uint8_t team;
    uint8_t characterClass;
    uint8_t kills;
};
static_assert(sizeof(ResultEntry) == 14);
#pragma pack(pop)

bool Valid(int index)
{
    return gObjIndexInRange(index);
}

void SendToUserAndViewport(int user, const void* frame, int size)
{
    ClientPacketSend(user, frame, size);
    GCSendToViewportUsers(&gObj[user], frame, size);
}
}

void CIllusionTempleProcess_Renewal::SendUseSkillResult(int user, int target, int skill, uint8_t success)
{
    const SkillAnswerMsg frame{{0xC1, sizeof(SkillAnswerMsg), 0xBF, 0x02},
                               success,
                               static_cast<uint8_t>(skill >> 8),
                               static_cast<uint8_t>(skill & 0xFF),
                               0,
                               static_cast<uint16_t>(user),
                               static_cast<uint16_t>(target)};
    if (success != 0)
        SendToUserAndViewport(user, &frame, sizeof(frame));
    else
        ClientPacketSend(user, &frame, sizeof(frame));
    gLog.LogAdd("[ ITR ] SendUseSkillResult Success:[%d], Index:[%d], Target:[%d], Skill:[%d] ", success, user, target,
                skill);
}

void CIllusionTempleProcess_Renewal::SendSkillEnd(int user, int skill)
{
    const SkillEndMsg frame{{0xC1, sizeof(SkillEndMsg), 0xBF, 0x63},
                            static_cast<uint8_t>(skill >> 8),
                            static_cast<uint8_t>(skill & 0xFF),
                            static_cast<uint16_t>(user)};
    SendToUserAndViewport(user, &frame, sizeof(frame));
}

void CIllusionTempleProcess_Renewal::ITR_UseSkill(int user, int skill, int target)
{
    if (!Valid(user) || !Valid(target))
    {
        gLog.LogAdd("return %s %d", "IllusionTempleProcess_Renewal", __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[user];
    const OBJECT_DATA& t = gObj[target];
    auto refuse = [&](const char* format) {
        gLog.LogAdd(format, user, o.Name);
        SendUseSkillResult(user, target, skill, 0);
    };
    if (State != ITR_STATE_PLAYING)
        return refuse("Process ITR_UseSkill Error #1 iIndex :%d Name:%s");
    if (o.Connected < 3 || t.Connected < 3)
        return refuse("Process ITR_UseSkill Error #2 iIndex :%d Name:%s");
    if (o.MapNumber != t.MapNumber)
        return refuse("Process ITR_UseSkill Error #3 iIndex :%d Name:%s");
    if (o.IllusionTempleSlot == -1 || t.IllusionTempleSlot == -1)
        return refuse("Process ITR_UseSkill Error #4 iIndex :%d Name:%s");
    int result = 0;
    switch (skill)
    {
    case kProtection:
        result = UseSkillProtection(user);
        break;
    case kRestraint:
        result = UseSkillRestraint(user, target);
        break;
    case kTeleport:
        result = UseSkillTeleport(user);
        break;
    case kShieldBurn:
        result = UseSkillShieldBurn(user, target);
        break;
    default:
        break;
    }
    if (result == 1)
        gLog.LogAdd("[ ITR ] (%d) Use Skill (%d), (%s)(%s), (%d)", TempleNumber, skill, o.AccountID, o.Name, -1);
    if (skill == kTeleport)
    {
        // The teleport answers for itself, its refusals too: the client hears of a refused teleport once.
        if (result == 0)
            gLog.LogAdd("Process ITR_UseSkill Error #6 iIndex :%d Name:%s", user, o.Name);
        return;
    }
    if (result == 1)
    {
        gLog.LogAdd("Process ITR_UseSkill Error #5 iIndex :%d Name:%s", user, o.Name);
        SendUseSkillResult(user, target, skill, 1);
        return;
    }
    refuse("Process ITR_UseSkill Error #6 iIndex :%d Name:%s");
}

int CIllusionTempleProcess_Renewal::UseSkillProtection(int user)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return 0;
    Users[slot].ProtectionSeconds = 10;
    OBJECT_DATA& o = gObj[user];
    if (gObjCanReceiveBuff(&o, kProtectionBuff))
        gObjAddBuffEffect(&o, kProtectionBuff, 0, 0, 0, 0, -10, 0, -1);
    return 1;
}

int CIllusionTempleProcess_Renewal::UseSkillRestraint(int user, int target)
{
    const int slot = SlotOf(target);
    if (slot < 0 || gObjIsSkillInReach(user, target, kRestraint) == 0)
        return 0;
    Users[slot].RestraintSeconds = 10;
    OBJECT_DATA& t = gObj[target];
    gObjAddBuffEffect(&t, kRestraintBuff, 0, 0, 0, 0, -10, 0, user);
    t.PathCount = 0;
    t.PathCur = 0;
    gObjRelocate(target, t.X, t.Y);
    return 1;
}

int CIllusionTempleProcess_Renewal::UseSkillTeleport(int user)
{
    OBJECT_DATA& o = gObj[user];
    auto refuse = [&](const char* format) {
        gLog.LogAdd(format, user, o.Name);
        SendUseSkillResult(user, user, kTeleport, 0);
        return 0;
    };
    if (gObjHasBuffEffect(&o, 61))
        return refuse("UseSkillTeleport Error #1 iIndex :%d Name:%s");
    if (gObjHasBuffEffect(&o, 72))
        return refuse("UseSkillTeleport Error #2 iIndex :%d Name:%s");
    std::vector<int> carriers;
    for (const ITR_USER_SLOT& slot : Users)
        if (slot.RelicsPosition > 0 && Valid(slot.User))
            carriers.push_back(slot.User);
    if (carriers.empty())
        return refuse("UseSkillTeleport Error #3 iIndex :%d Name:%s");
    const int carrier = carriers[platform::rand() % carriers.size()];
    if (carrier == user)
        return refuse("UseSkillTeleport Error #4 iIndex :%d Name:%s");
    SendUseSkillResult(user, user, kTeleport, 1);
    const OBJECT_DATA& c = gObj[carrier];
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        const int x = c.X + static_cast<int>(platform::rand() % 3) - 1;
        const int y = c.Y + static_cast<int>(platform::rand() % 3) - 1;
        if (gObjCanTeleportTo(user, x, y))
        {
            gObjTeleportOnMap(user, x, y);
            return 1;
        }
    }
    gObjTeleportOnMap(user, c.X, c.Y);
    return 1;
}

int CIllusionTempleProcess_Renewal::UseSkillShieldBurn(int user, int target)
{
    if (gObjIsSkillInReach(user, target, kShieldBurn) == 0)
        return 0;
    OBJECT_DATA& t = gObj[target];
    if (t.Shield > 1)
    {
        t.Shield /= 2;
        GCDamageSend(user, target, 0, 0, 0, t.Shield, 0);
    }
    return 1;
}

namespace
{
// The two timed skills: a slot's seconds, the buff that carries the skill, and the skill.
struct TimedSkill
{
    uint32_t ITR_USER_SLOT::*seconds;
    int buff;
    int skill;
};
constexpr TimedSkill kTimedSkills[] = {{&ITR_USER_SLOT::ProtectionSeconds, kProtectionBuff, kProtection},
                                       {&ITR_USER_SLOT::RestraintSeconds, kRestraintBuff, kRestraint}};
}

// A second off each running timed skill (all of it when ending them); a skill whose time ran out loses its buff
// and the user and his viewport see it end.
void CIllusionTempleProcess_Renewal::CountDownSkillTime(int user)
{
    TickSkills(user, false);
}

void CIllusionTempleProcess_Renewal::EndUserSkills(int user)
{
    TickSkills(user, true);
}

void CIllusionTempleProcess_Renewal::TickSkills(int user, bool end)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return;
    for (const TimedSkill& timed : kTimedSkills)
    {
        uint32_t& seconds = Users[slot].*timed.seconds;
        if (seconds == 0)
            continue;
        seconds = end ? 0 : seconds - 1;
        if (seconds != 0)
            continue;
        gObjRemoveBuffEffect(&gObj[user], timed.buff);
        SendSkillEnd(user, timed.skill);
    }
}

void CIllusionTempleProcess_Renewal::ClearUserOnDie(int user)
{
    if (SlotOf(user) < 0)
        return;
    DropRelicsItem(user);
    EndUserSkills(user);
}

void CIllusionTempleProcess_Renewal::IncreaseKillCount(int user)
{
    if (!Valid(user))
        return;
    OBJECT_DATA& o = gObj[user];
    const int slot = o.IllusionTempleSlot;
    if (slot < 0 || slot >= ITR_USER_SLOTS || (Users[slot].User != user && o.Connected != PLAYER_PLAYING))
        return;
    const uint8_t before = Users[slot].Kills;
    ++Users[slot].Kills;
    gLog.LogAdd("[ ITR ][UserKill] map:%d, ACC:%s, NAME:%s ,KillCnt:%d -> %d", Map(), o.AccountID, o.Name, before,
                Users[slot].Kills);
    if (o.Type == OBJ_USER && o.Level >= 400 && o.ChangeUp >= 2)
    {
        const int32_t points = g_EventMapPointIntegration.IllusionTempleKillPoint;
        o.EventMapPoints += points;
        gLog.LogAdd("[EventMap_INTGRTN][IT_R][UserKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d", o.AccountID, o.Name,
                    o.EventMapPoints, points);
    }
}

void CIllusionTempleProcess_Renewal::CalcWarResult()
{
    CountUsers();
    if (AlliedScore != IllusionScore)
    {
        WinTeam = AlliedScore > IllusionScore ? ITR_TEAM_ALLIED : ITR_TEAM_ILLUSION;
    }
    else
    {
        // Kills and levels are summed in full: a byte sum would let 256 kills count as none.
        int kills[2] = {0, 0};
        int levels[2] = {0, 0};
        for (const ITR_USER_SLOT& slot : Users)
        {
            if (slot.Team > ITR_TEAM_ILLUSION)
                continue;
            kills[slot.Team] += slot.Kills;
            if (Valid(slot.User))
                levels[slot.Team] += gObj[slot.User].Level + gObj[slot.User].mLevel;
        }
        if (kills[0] != kills[1])
            WinTeam = kills[0] > kills[1] ? ITR_TEAM_ALLIED : ITR_TEAM_ILLUSION;
        else if (levels[0] != levels[1])
            WinTeam = levels[0] < levels[1] ? ITR_TEAM_ALLIED : ITR_TEAM_ILLUSION;
        else
        {
            WinTeam = LoseTeam = ITR_TEAM_NONE;
            Draw = 1;
            gLog.LogAdd("[ ITR ] (%d) Result Draw (Score:[%d][%d])", TempleNumber, AlliedScore, IllusionScore);
            return;
        }
    }
    LoseTeam = WinTeam == ITR_TEAM_ALLIED ? ITR_TEAM_ILLUSION : ITR_TEAM_ALLIED;
    gLog.LogAdd("[ ITR ] (%d) Result (WinTeam: %d)(Score:[%d][%d])", TempleNumber, WinTeam, AlliedScore,
                IllusionScore);
}

void CIllusionTempleProcess_Renewal::SendWarResult()
{
    std::vector<uint8_t> frame = {0xC1, 0, 0xBF, 0x04, AlliedScore, IllusionScore, 0, WinTeam};
    int entries = 0;
    for (const ITR_USER_SLOT& slot : Users)
    {
        if (!Valid(slot.User) || gObj[slot.User].Connected <= 2)
            continue;
        const OBJECT_DATA& o = gObj[slot.User];
        ResultEntry entry{};
        std::memcpy(entry.name, o.Name, sizeof(entry.name));
        entry.map = static_cast<uint8_t>(Map());
        entry.team = slot.Team;
        entry.characterClass = static_cast<uint8_t>(o.Class);
        entry.kills = slot.Kills;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
        frame.insert(frame.end(), bytes, bytes + sizeof(entry));
        ++entries;
        gLog.LogAdd("[ ITR ] MAP:(%d) ITR Result  (Account:%s, Name:%s, G.Name:%s Team:%d, Class:%d, "
                    "UserKillCount:%d,InvalidationCount:%d,OccupiedCount:%d)",
                    TempleNumber + 1, o.AccountID, o.Name, o.lpUserData != nullptr ? o.lpUserData->GuildName : "",
                    slot.Team, o.Class, slot.Kills, slot.Invalidations, slot.Occupations);
    }
    frame[1] = static_cast<uint8_t>(frame.size());
    frame[6] = static_cast<uint8_t>(entries);
    for (const ITR_USER_SLOT& slot : Users)
        if (slot.Team <= ITR_TEAM_ILLUSION && Valid(slot.User) && gObj[slot.User].Connected > 2)
            ClientPacketSend(slot.User, frame.data(), static_cast<int>(frame.size()));
    for (const ITR_PARTY_SLOT& party : Parties)
        if (gParty.IsParty(party.Party))
            ClearPartyAuthITR(party.Party);
}

void CIllusionTempleProcess_Renewal::DropITR_RewardBox(int user)
{
    const int slot = SlotOf(user);
    if (slot < 0 || State != ITR_STATE_END)
        return;
    ITR_USER_SLOT& s = Users[slot];
    if (s.Team == ITR_TEAM_NONE || WinTeam == ITR_TEAM_NONE || s.Team != WinTeam || s.RewardTaken == 1)
        return;
    s.RewardTaken = 1;
    OBJECT_DATA& o = gObj[user];
    g_EventItemsBagManager.GiveItemsToVuziruvCase(57 + TempleNumber, user, 3);
    gLog.LogAdd("[ ITR ][DropITR_RewardBox]Index:%d,Name:%s,Acc:%s", user, o.Name, o.AccountID);
    g_QuestExpProgMng.UpdateEventMapAsk(kEventMapAskKind, &o, TempleNumber, 0);
    g_CashShop.AddEventCoinReward(user, kCoinEvent);
}

// ---- the event's hooks -----------------------------------------------------------------------------------------

void CIllusionTempleEvent_Renewal::IncreaseKillCount(int map, int index)
{
    if (CIllusionTempleProcess_Renewal* temple = TempleOfMap(map))
        temple->IncreaseKillCount(index);
}

void CIllusionTempleEvent_Renewal::ClearUserOnDie(int map, int index)
{
    if (CIllusionTempleProcess_Renewal* temple = TempleOfMap(map))
        temple->ClearUserOnDie(index);
}

void CIllusionTempleEvent_Renewal::CountDownSkillTime(int map, int index)
{
    if (CIllusionTempleProcess_Renewal* temple = TempleOfMap(map))
        temple->CountDownSkillTime(index);
}

int CIllusionTempleEvent_Renewal::IsProtectedUser(int slot, int map) const
{
    const CIllusionTempleProcess_Renewal* temple = TempleOfMap(map);
    if (temple == nullptr || slot < 0 || slot >= ITR_USER_SLOTS)
        return 0;
    const ITR_USER_SLOT& s = temple->Users[slot];
    return s.User != -1 && s.ProtectionSeconds != 0 ? 1 : 0;
}

bool CIllusionTempleEvent_Renewal::IsUserSlotActive(int map, int slot) const
{
    const CIllusionTempleProcess_Renewal* temple = TempleOfMap(map);
    if (temple == nullptr || slot < 0 || slot >= ITR_USER_SLOTS)
        return false;
    const ITR_USER_SLOT& s = temple->Users[slot];
    return s.User != -1 && s.RestraintSeconds != 0;
}

std::optional<int> IllusionTempleBlockedCellGate(const OBJECT_DATA& obj)
{
    const int map = obj.MapNumber;
    if (!IsInRange(map, 45, 50) || g_IllusionTempleEvent.GetTempleState(map - 45) != 2)
        return std::nullopt;
    const int team = g_IllusionTempleEvent.GetUserTeam(map, obj.m_Index);
    if (team == 0)
        return map + 103;
    if (team == 1)
        return map + 109;
    return std::nullopt;
}

void IllusionTempleOnPlayerDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& k = death.killer;
    if (k.Type == OBJ_USER && v.Type == OBJ_USER && IsInRange(k.MapNumber, 45, 50) &&
        g_IllusionTempleEvent.GetTempleState(k.MapNumber - 45) == 2)
    {
        if (k.MapNumber - 45 <= 4)
            g_IllusionTempleEvent.IncreaseKillCount(k.MapNumber, k.m_Index);
        gLog.LogAdd("[ ITR ] [IncreaseKillCount] Map:%d, (%s)(%s) Kill User TargetInfo (%s)(%s)", k.MapNumber - 44,
                    k.AccountID, k.Name, v.AccountID, v.Name);
    }
    if (IsInRange(v.MapNumber, 45, 50))
        g_IllusionTempleEvent.DropRelicsItem(v.MapNumber, v.m_Index);
}

void IllusionTempleOnPenalty(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const int map = v.MapNumber;
    if (IsInRange(map, 45, 50))
        g_IllusionTempleEvent.ClearUserOnDie(map, v.m_Index);
}

void IllusionTempleOnSkillTimeSecond(OBJECT_DATA& obj)
{
    if (rules::InRange(obj.MapNumber, 45, 50) && obj.IllusionTempleSlot != -1)
        g_IllusionTempleEvent.CountDownSkillTime(obj.MapNumber, obj.m_Index);
}
