// The obelisk war's result: the winning guilds reported and kept on every world server of the group, each
// player's result and reward experience, and the week-long winner buffs with their removal.
#include "world/events/siege/arca_battle.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/base/client_engine.h"
#include "world/data/experience.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/objects/period_buffs.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"

#include <cstring>

namespace
{
constexpr int kWinnerEntry = 20;
constexpr int kGateBuffCount = 3;
constexpr int kWinnerGates[kGateBuffCount] = {418, 422, 435};

PeriodBuffStoreRecord WinnerRecord(int buff)
{
    PeriodBuffStoreRecord record;
    record.BuffIndex = static_cast<uint16_t>(buff);
    if (const PeriodBuffInfo* info = gBuffScriptLoader.GetPeriodBuffData(buff))
    {
        record.EffectType1 = static_cast<uint8_t>(info->EffectType1);
        record.EffectType2 = static_cast<uint8_t>(info->EffectType2);
    }
    record.Duration = ARCA_WINNER_BUFF_SECONDS;
    return record;
}

// The obelisk group that a winner gate belongs to, 0 for any other gate.
int GateGroup(int gate)
{
    for (int i = 0; i < kGateBuffCount; ++i)
        if (kWinnerGates[i] == gate)
            return i + 1;
    return 0;
}
} // namespace

void CArcaBattle::ReqWinGuildInfoInsert()
{
    uint8_t frame[0x6C] = {0xC1, 0x6C, 0xF8, 0x38};
    int n = 0;
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        if (state.Occupied == 0)
            continue;
        uint8_t* entry = frame + 8 + n * kWinnerEntry;
        std::memcpy(entry, state.OwnerName, strnlen(state.OwnerName, 8));
        std::memcpy(entry + 12, &state.OwnerGuild, 4);
        const auto attribute = static_cast<uint16_t>(Obelisks[static_cast<size_t>(slot)].Attribute);
        const auto group = static_cast<uint16_t>(state.OccupiedGroup);
        std::memcpy(entry + 16, &attribute, 2);
        std::memcpy(entry + 18, &group, 2);
        gLog.LogAdd("[ArcaBattle] Request Win Guild Info Insert GuildName : %s(%d) OccupyObelisk : %d ObeliskGroup : %d",
                    state.OwnerName, state.OwnerGuild, attribute, group);
        ++n;
    }
    if (n == 0)
        return;
    frame[4] = static_cast<uint8_t>(n);
    const auto serverGroup = static_cast<uint16_t>(arca::ServerGroup());
    std::memcpy(frame + 6, &serverGroup, 2);
    arca::SendToStorage(frame, sizeof(frame));
}

void CArcaBattle::SendPlayResult()
{
    uint8_t entries[ARCA_OBELISKS * 12] = {};
    int n = 0;
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        if (state.Occupied == 0)
            continue;
        const auto attribute = static_cast<uint16_t>(Obelisks[static_cast<size_t>(slot)].Attribute);
        std::memcpy(entries + n * 12, &attribute, 2);
        std::memcpy(entries + n * 12 + 2, state.OwnerName, strnlen(state.OwnerName, 8));
        gLog.LogAdd("[ArcaBattle] SendPlayResult Occupy Guild Name : [%s] GroupNumber [%d] ObeliskAttribute [%d]",
                    state.OwnerName, state.OccupiedGroup, attribute);
        ++n;
    }
    arca::ForEachPlayingUser([&](OBJECT_DATA& o) {
        const GUILD_DATA* guild = arca::GuildOf(o);
        if (guild == nullptr)
        {
            gLog.LogAdd("[ArcaBattle] Error SendPlayResult() lpObj->lpGuild NULL %s %s", o.AccountID, o.Name);
            return;
        }
        uint8_t win = 0;
        for (const ArcaObeliskState& state : ObeliskStates)
            win = state.OwnerGuild == guild->Number && state.Occupied != 0 ? 1 : win;
        ArcaJoinedUser* joined = FindJoinedUser(o.Name);
        if (joined == nullptr)
        {
            gLog.LogAdd("[ArcaBattle] Error SendPlayResult() pUserInfo NULL %s %s GuildName %s", o.AccountID, o.Name,
                        guild->Name);
            return;
        }
        int64_t exp = 0;
        CalcRewardExp(&o, exp);
        if (gObjHasBuffEffect(&o, 42) || gObjHasBuffEffect(&o, 31))
            exp = 0;
        if (gObjIsMasterLevel(o))
            o.mlExperience += exp;
        else
            o.Experience += static_cast<uint32_t>(exp);
        if (gObjCheckLevelUp(&o, exp, 0, "Arca Battle") == 1)
            GCKillExpSend(o.m_Index, -1, static_cast<uint32_t>(exp), 0, 0);
        if (o.lpUserData != nullptr)
        {
            o.lpUserData->ContributePoint += joined->ContributePoints;
            g_GensSystem.GDReqSaveContribution(&o);
        }
        gLog.LogAdd("[ArcaBattle] SendPlayResult [%s][%s] BootyCnt[%d] ContributePoint[%d] KillPoint[%d] "
                    "RewardExp[%d]",
                    o.AccountID, o.Name, joined->BootyCount, joined->ContributePoints, joined->KillPoints,
                    static_cast<int>(exp));
        uint8_t frame[0x54] = {0xC1, 0x54, 0xF8, 0x3B, win};
        std::memcpy(frame + 8, &joined->ContributePoints, 4);
        std::memcpy(frame + 12, &joined->KillPoints, 4);
        const auto reward = static_cast<int32_t>(exp);
        std::memcpy(frame + 16, &reward, 4);
        const auto booty = static_cast<uint16_t>(joined->BootyCount);
        std::memcpy(frame + 20, &booty, 2);
        std::memcpy(frame + 22, entries, sizeof(entries));
        ClientPacketSend(o.m_Index, frame, sizeof(frame));
    });
}

void CArcaBattle::GiveRewardBuffWinningGuild()
{
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        if (state.Occupied == 0)
            continue;
        const int attribute = Obelisks[static_cast<size_t>(slot)].Attribute;
        const int buff = arca::WinnerBuff(attribute);
        if (buff == 0)
        {
            gLog.LogAdd("[ArcaBattle] Error Obelisk Attribute %d", attribute);
            continue;
        }
        if (gGuildClass.FindGuildByName(state.OwnerName) == nullptr)
        {
            gLog.LogAdd("[ArcaBattle][Error] GiveRewardBuffWinningGuild() GuildInfo is NULL GuildName : %s "
                        "ObeliskAttr : %d ObeliskGroup %d",
                        state.OwnerName, attribute, state.OccupiedGroup);
            continue;
        }
        GDReqGuildPeriodBuffInsert(state.OwnerName, WinnerRecord(buff));
        gLog.LogAdd("[ArcaBattle] Reward GuildBuff GuildName[%s] BuffIndex[%d]", state.OwnerName, buff);
    }
}

void CArcaBattle::AddWinningGuildInfo(const uint8_t* entries, int count)
{
    WinningGuildCount = std::clamp(count, 0, ARCA_OBELISKS);
    for (int i = 0; i < WinningGuildCount; ++i)
    {
        const uint8_t* entry = entries + i * kWinnerEntry;
        ArcaWinningGuild& w = WinningGuilds[static_cast<size_t>(i)];
        std::memset(w.Name, 0, sizeof w.Name);
        std::memcpy(w.Name, entry, 8);
        std::memcpy(&w.Number, entry + 12, 4);
        std::memcpy(&w.Attribute, entry + 16, 2);
        std::memcpy(&w.Group, entry + 18, 2);
        if (const GUILD_DATA* guild = gGuildClass.FindGuildByName(w.Name))
            for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
                if (arca::IsPlayingUser(guild->MemberIndex[m]))
                    AddRewardBuffToUser(guild->MemberIndex[m], w.Attribute);
        gLog.LogAdd("[ArcaBattle] Add Winning Guild Info GuildName[%s] ObeliskAttr[%d] ObeliskGroup[%d]", w.Name,
                    w.Attribute, w.Group);
    }
    WinningGuildsLoaded = 1;
}

void CArcaBattle::AddRewardBuffToUser(int index, int attribute)
{
    const int buff = arca::WinnerBuff(attribute);
    if (buff == 0 || !gObjIndexInRange(index))
        return;
    if (const PeriodBuffInfo* info = gBuffScriptLoader.GetPeriodBuffData(buff))
        gObjAddPeriodBuffEffect(&gObj[index], info, ARCA_WINNER_BUFF_SECONDS);
}

void CArcaBattle::ReqRemoveAllRewardGuildBuff()
{
    const uint16_t buffs[5] = {179, 180, 181, 182, 183};
    GDReqGuildPeriodBuffDeleteAll(buffs, 5);
    gLog.LogAdd("[ArcaBAttle] Request Kestrin Delete All Reward Guild Buff");
    const auto group = static_cast<uint16_t>(arca::ServerGroup());
    const uint8_t frame[6] = {0xC1, 0x06, 0xF8, 0x47, static_cast<uint8_t>(group & 0xFF),
                              static_cast<uint8_t>(group >> 8)};
    arca::SendToStorage(frame, sizeof(frame));
    gLog.LogAdd("[ArcaBattle] Request MultiCast Remove All Reward Guild Buff");
}

void CArcaBattle::RemoveAllRewardGuildBuff()
{
    for (int i = 0; i < WinningGuildCount; ++i)
    {
        ArcaWinningGuild& w = WinningGuilds[static_cast<size_t>(i)];
        if (w.Name[0] == '\0')
            continue; // cleared by an earlier order
        const int buff = 178 + w.Attribute;
        RemoveGuildBuff(w.Name, buff);
        gLog.LogAdd("[ArcaBattle] Remove All Reward Guild Buff GuildName[%s] BuffIndex[%d]", w.Name, buff);
        w = ArcaWinningGuild{};
    }
}

void CArcaBattle::RemoveGuildBuff(const char* guildName, int buff)
{
    const GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName);
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle] Error Can Not Find Guild RemoveGuildBuff() lpGuild NULL GuildName : %s", guildName);
        return;
    }
    for (int m = 0; m < guild->MemberCount && m < MAX_GUILD_MEMBER; ++m)
    {
        const int index = guild->MemberIndex[m];
        if (!arca::IsPlayingUser(index) || !gObjHasBuffEffect(&gObj[index], buff))
            continue;
        gObjRemoveBuffEffect(&gObj[index], buff);
        gObjCalCharacter.Recalculate(gObj[index]);
        gLog.LogAdd("[ArcaBattle] Remove Buff [%s][%s] GuildName [%s] BuffIndex [%d]", gObj[index].AccountID,
                    gObj[index].Name, guildName, buff);
    }
}

void CArcaBattle::RemoveWinningGuildByName(const char* guildName)
{
    for (int i = 0; i < WinningGuildCount; ++i)
    {
        ArcaWinningGuild& w = WinningGuilds[static_cast<size_t>(i)];
        if (!arca::SameGuildName(w.Name, guildName))
            continue;
        RemoveGuildBuff(w.Name, 178 + w.Attribute);
        w = ArcaWinningGuild{};
    }
}

void CArcaBattle::DGAnsRewardGuildList(const uint8_t* frame, int size)
{
    if (size < 13)
    {
        gLog.LogAdd("[ArcaBattle] guild gone frame of %d bytes is shorter than 13", size);
        return;
    }
    char name[9] = {};
    std::memcpy(name, frame + 4, 8);
    RemoveWinningGuildByName(name);
}

void CArcaBattle::ReqDeleteRewardGuildBuff(const char* guildName)
{
    uint16_t buff = 0;
    for (int i = 0; i < WinningGuildCount; ++i)
        if (arca::SameGuildName(WinningGuilds[static_cast<size_t>(i)].Name, guildName))
            buff = static_cast<uint16_t>(178 + WinningGuilds[static_cast<size_t>(i)].Attribute);
    GDReqGuildPeriodBuffDeleteAll(&buff, 1);
    gLog.LogAdd("[ArcaBattle] Request Quorin Delete Reward Guild Buff");
}

void CArcaBattle::RemoveRewardBuffFromMember(OBJECT_DATA* member, const char* guildName)
{
    if (member == nullptr)
        return;
    for (const ArcaWinningGuild& w : WinningGuilds)
    {
        const int buff = arca::WinnerBuff(w.Attribute);
        if (buff == 0 || !arca::SameGuildName(w.Name, guildName) || !gObjHasBuffEffect(member, buff))
            continue;
        GDReqPeriodBuffDelete(member, buff);
        gObjRemoveBuffEffect(member, buff);
        gObjCalCharacter.Recalculate(*member);
    }
}

void CArcaBattle::ReqDeleteRewardBuffByName(const char* characterName, const char* guildName)
{
    for (const ArcaWinningGuild& w : WinningGuilds)
        if (arca::SameGuildName(w.Name, guildName) && arca::WinnerBuff(w.Attribute) != 0)
            GDReqPeriodBuffDeleteByName(characterName, arca::WinnerBuff(w.Attribute));
}

int CArcaBattle::IsWinnerGuildGate(OBJECT_DATA* obj, int gate)
{
    const int group = GateGroup(gate);
    const GUILD_DATA* guild = obj != nullptr ? arca::GuildOf(*obj) : nullptr;
    if (group == 0 || guild == nullptr)
        return 0;
    for (const ArcaWinningGuild& w : WinningGuilds)
        if (w.Group == group && arca::SameGuildName(w.Name, guild->Name))
            return 1;
    return 0;
}

void CArcaBattle::SendGateOwnerGuild(OBJECT_DATA* obj, int gate)
{
    const int group = GateGroup(gate);
    if (group == 0 || obj == nullptr)
        return;
    for (const ArcaWinningGuild& w : WinningGuilds)
        if (w.Group == group)
        {
            uint8_t frame[0x0D] = {0xC1, 0x0D, 0xF8, 0x3D};
            std::memcpy(frame + 4, w.Name, strnlen(w.Name, 8));
            ClientPacketSend(obj->m_Index, frame, sizeof(frame));
            return;
        }
}
