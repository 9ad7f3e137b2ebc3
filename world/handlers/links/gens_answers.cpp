#include "world/handlers/links/gens_answers.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "common/packet_frame.h"
#include "world/economy/mine_system.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/links/pellam_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/map_senders.h"
#include "world/handlers/client/trade.h"
#include "world/handlers/client/warehouse_requests.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"

#include <cstring>

namespace
{
#pragma pack(push, 1)
struct GensInfoAns // 02
{
    PBMSG_HEAD2 h;
    uint8_t Influence;
    uint8_t Gap5;
    uint16_t NumberH;
    uint16_t NumberL;
    uint8_t Gap10[2];
    int32_t ContributePoint;
    int32_t NotRegistered;
    int32_t GensClass;
    int32_t GensRanking;
};
static_assert(sizeof(GensInfoAns) == 28);

struct GensJoinAns // 04
{
    PBMSG_HEAD2 h;
    uint8_t Result;
    uint8_t Influence;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensJoinAns) == 8);

struct GensLeaveAns // 06
{
    PBMSG_HEAD2 h;
    uint8_t Result;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensLeaveAns) == 7);

struct GensAbusingAns // 0A
{
    PBMSG_HEAD2 h;
    char Name[11];
    char KillNames[GENS_KILL_LIST][11];
    uint8_t Failed; // 1: the stored list could not be read
    uint8_t Gap126[6];
    uint8_t NumberH;
    uint8_t NumberL;
    uint8_t Gap134[2];
    int32_t KillCounts[GENS_KILL_LIST];
};
static_assert(sizeof(GensAbusingAns) == 176);

struct GensRewardAns // 0D; the service sends 20 bytes, the fields end at 18
{
    PBMSG_HEAD2 h;
    int32_t Result;
    int32_t Influence;
    int32_t GensClass;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensRewardAns) == 18);

struct GensRewardDayAns // 14
{
    PBMSG_HEAD2 h;
    uint8_t NumberH;
    uint8_t NumberL;
    uint8_t Gap6[2];
    int32_t RewardDay;
};
static_assert(sizeof(GensRewardDayAns) == 12);
#pragma pack(pop)

// NotRegistered: 0 the record, 1 no record, kGensInfoUnread the record could not be read.
constexpr int32_t kGensInfoUnread = 2;

constexpr int kSafeMap = 0;
constexpr int kSafeX = 140;
constexpr int kSafeY = 125;
constexpr uint32_t kKindTrade = 1;
constexpr uint32_t kKindWarehouse = 6;

template <class T>
const T& As(const uint8_t* frame)
{
    return *reinterpret_cast<const T*>(frame);
}

// The user an answer names: a playing user slot that is not closing, else null with the error line.
OBJECT_DATA* AnsweredUser(int index, int line)
{
    if (!gObjIsUserNotClosing(index) || gObj[index].lpUserData == nullptr)
    {
        gLog.LogAdd("error-L2 : Index %s %d", "gens_answers", line);
        return nullptr;
    }
    return &gObj[index];
}

int IndexOf(unsigned high, unsigned low)
{
    return static_cast<int>((high & 0xFF) << 8 | (low & 0xFF));
}

void ClearInfluence(OBJECT_DATA& o)
{
    USER_DATA& u = *o.lpUserData;
    if (u.IsBot != 1)
        u.GensInfluence = 0;
    u.GensRegistered = 0;
    u.ContributePoint = 0;
}

// A user without faction on a battle-zone map is taken to the safe town.
void LeaveBattleZone(OBJECT_DATA& o)
{
    const int16_t host = g_MapServerManager.CheckMoveMapSvr(o.m_Index, kSafeMap, o.MapServerMoveServerCode);
    if (host != static_cast<int16_t>(gConfigread.ServerCode))
    {
        if (host == -1)
            gLog.LogAddColor(LOG_RED, "[MapServerMng] Map Server Move Fail : CheckMoveMapSvr() == -1 [%s][%s] (%d)",
                             o.AccountID, o.Name, o.m_Index);
        else
            GJMapServerMoveSend(o.m_Index, host, kSafeMap, kSafeX, kSafeY, o.m_Index);
    }
    else
    {
        if (o.m_IfState.use != 0 && o.m_IfState.type == kKindTrade)
            CGTradeCancelButtonRecv(nullptr, 0, o.m_Index);
        if (o.m_IfState.use != 0 && o.m_IfState.type == kKindWarehouse)
            CGWarehouseUseEnd(nullptr, 0, o.m_Index);
        o.X = o.TX = kSafeX;
        o.Y = o.TY = kSafeY;
        o.MapNumber = kSafeMap;
        o.PathCount = 0;
        if (g_MineSystem.IsMining(o.m_Index))
            g_MineSystem.CancelMining(o.m_Index);
        gObjSendDisappearToViewers(&o);
        GCTeleportSend(o.m_Index, 0, kSafeMap, kSafeX, kSafeY, o.Dir);
        gObjViewportListProtocolCreate(&o);
        gObjResetViewportLists(&o);
        o.RegenOk = 1;
    }
    WorldNoticeText(o.m_Index, 423);
}

void LogJoin(const OBJECT_DATA& o, int result, const char* faction)
{
    const char* account = o.AccountID;
    const char* name = o.Name;
    const USER_DATA& u = *o.lpUserData;
    switch (result)
    {
    case 0: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Request - Join [%s]", account, name, faction);
    case 1: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Gens be Same : [%s]", account, name, faction);
    case 2: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Below Gens leaving Time", account, name);
    case 3: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Below 50Lv", account, name);
    case 4:
        return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Gens be Different Guild Leader", account, name);
    case 5:
        return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Not Register Guild Leader GuildName [%s]",
                           account, name, u.lpGuild != nullptr ? u.lpGuild->Name : "");
    case 6: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Already Partymember", account, name);
    case 7: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Joining Failed to Union GuildMaster", account, name);
    default: return;
    }
}

void LogLeave(const OBJECT_DATA& o, int result, const char* faction)
{
    const char* account = o.AccountID;
    const char* name = o.Name;
    switch (result)
    {
    case 0: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Request - Leave [%s]", account, name, faction);
    case 1: return gLog.LogAdd("[GensSystem] [%s][%s] Gens Leaving Failed to Not Register Gens", account, name);
    case 2:
        return gLog.LogAdd("[GensSystem] [%s][%s] Gens Leaving Failed to GuildMaster GensName [%s]", account, name,
                           faction);
    case 3:
        return gLog.LogAdd("[GensSystem] [%s][%s] Gens Leaving Failed to Not Influence NPC : [%s]", account, name,
                           faction);
    default: return;
    }
}

void GCGensJoinResultSend(int index, int result, int influence)
{
    const uint8_t frame[6] = {0xC3, 0x06, 0xF8, 0x02, static_cast<uint8_t>(result), static_cast<uint8_t>(influence)};
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace

void QuorinAnsGensInfo(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensInfoAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    USER_DATA& u = *o->lpUserData;
    u.GensInfoUnread = m.NotRegistered == kGensInfoUnread ? 1 : 0;
    if (u.GensInfoUnread != 0)
        gLog.LogAddColor(LOG_RED, "[GensSystem] [%s][%s] gens membership could not be read by the storage service: "
                                  "not loaded",
                         o->AccountID, o->Name);
    if (m.NotRegistered != 0)
        ClearInfluence(*o);
    else
    {
        if (m.Influence != 0 && m.Influence != 255)
            u.GensRegistered = 1;
        g_GensSystem.SetGensInfluence(o, m.Influence);
        u.ContributePoint = m.ContributePoint;
        u.GensRanking = m.GensRanking;
        u.GensClass = m.GensClass;
        g_GensSystem.GCSendGensInfluenceViewport(o);
    }
    const char* name = "";
    if (m.Influence <= 2 || m.NotRegistered != 0)
        name = g_GensSystem.GetGensInfluenceName(o);
    else
        gLog.LogAdd("[GensSystem] Error [%s][%s] GensInfluence [%d]", o->AccountID, o->Name, m.Influence);
    gLog.LogAdd("[GensSystem] Get DB GensInfo [%s][%s] GensName [%s]", o->AccountID, o->Name, name);
    g_GensSystem.GCSendGensInfo(o);
    if (gConfigread.NonPK != 1 && o->MapNumber <= 116 && g_GensSystem.IsMapBattleZone(o->MapNumber) &&
        u.GensRegistered == 0)
        LeaveBattleZone(*o);
}

void QuorinAnsGensJoin(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensJoinAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    USER_DATA& u = *o->lpUserData;
    if (m.Result == 0)
    {
        g_GensSystem.SetGensInfluence(o, m.Influence);
        u.GensRegistered = 1;
        g_GensSystem.GCSendGensInfluenceViewport(o);
        u.ContributePoint = g_GensSystem.InitialContributePoint;
        g_GensSystem.GDReqSaveContribution(o);
    }
    GCGensJoinResultSend(o->m_Index, m.Result, m.Influence);
    LogJoin(*o, m.Result, g_GensSystem.GetGensInfluenceName(o));
}

void QuorinAnsGensLeave(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensLeaveAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    USER_DATA& u = *o->lpUserData;
    LogLeave(*o, m.Result, g_GensSystem.GetGensInfluenceName(o));
    if (m.Result == 0)
    {
        ClearInfluence(*o);
        for (auto& name : u.KillListName)
            std::memset(name, 0, sizeof(name));
        std::memset(u.KillListCount, 0, sizeof(u.KillListCount));
        u.KillListNext = 0;
        g_GensSystem.GCSendGensInfluenceViewport(o);
        u.GensClass = 0;
        u.GensRanking = 0;
    }
    const uint8_t out[5] = {0xC3, 0x05, 0xF8, 0x04, m.Result};
    ClientPacketSend(o->m_Index, out, sizeof(out));
}

void QuorinAnsGensAbusingInfo(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensAbusingAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    USER_DATA& u = *o->lpUserData;
    if (m.Failed != 0)
    {
        // Not loaded, so the list gathered here is never saved in place of the stored one.
        gLog.LogAddColor(LOG_RED, "[GensSystem] [%s][%s] kill list could not be read by the storage service: not "
                                  "loaded",
                         o->AccountID, o->Name);
        return;
    }
    u.GensKillListLoaded = 1;
    for (int slot = 0; slot < GENS_KILL_LIST; ++slot)
    {
        if (m.KillNames[slot][0] == '\0')
            continue;
        std::memset(u.KillListName[slot], 0, sizeof(u.KillListName[slot]));
        std::memcpy(u.KillListName[slot], m.KillNames[slot], strnlen(m.KillNames[slot], 10));
        u.KillListCount[slot] = m.KillCounts[slot];
        // the next slot to fill wraps like the kill list itself, so repeated records never run past it
        u.KillListNext = u.KillListNext + 1 >= GENS_KILL_LIST ? 0 : u.KillListNext + 1;
    }
}

void QuorinAnsGensReward(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensRewardAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    int result = m.Result;
    if (result == 0)
    {
        if (g_GensSystem.GiveRankingReward(o, m.GensClass))
            g_GensSystem.GDReqGensRewardComplete(o);
        else
            result = 3;
    }
    gLog.LogAdd("[GensSystem] Send Gens Ranking Reward [%s][%s] Result [%d]", o->AccountID, o->Name, result);
    if (o->Connected == PLAYER_PLAYING)
    {
        const uint8_t out[5] = {0xC1, 0x05, 0xF8, 0x0A, static_cast<uint8_t>(result)};
        ClientPacketSend(o->m_Index, out, sizeof(out));
    }
}

void QuorinAnsGensRewardDay(const uint8_t* frame, int /*size*/)
{
    const auto& m = As<GensRewardDayAns>(frame);
    OBJECT_DATA* o = AnsweredUser(IndexOf(m.NumberH, m.NumberL), __LINE__);
    if (o == nullptr)
        return;
    if (m.RewardDay != 0)
        WorldNoticeText(o->m_Index, 498);
}
