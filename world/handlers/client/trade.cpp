#include "world/handlers/client/trade.h"
#include "world/wire/client/trade_senders.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/topic_logs.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/items/trade_box.h"
#include "world/monsters/bot_buff.h"
#include "world/monsters/bot_craft.h"
#include "world/monsters/bot_system.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"

#include <cstdlib>
#include <cstring>

namespace
{
#pragma pack(push, 1)
struct PMSG_TRADE_REQUEST // 36
{
    PBMSG_HEAD h;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_TRADE_REQUEST) == 5);

struct PMSG_TRADE_RESPONSE // 37
{
    PBMSG_HEAD h;
    uint8_t Response; // 1 accept, 0 refuse
};
static_assert(sizeof(PMSG_TRADE_RESPONSE) == 4);

struct PMSG_TRADE_GOLD // 3A
{
    PBMSG_HEAD h;
    uint8_t gap;
    uint32_t Money;
};
static_assert(sizeof(PMSG_TRADE_GOLD) == 8);

struct PMSG_TRADE_OKBUTTON // 3C
{
    PBMSG_HEAD h;
    uint8_t Flag; // 1 press, 0 release
};
static_assert(sizeof(PMSG_TRADE_OKBUTTON) == 4);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint32_t kKindTrade = 1;
constexpr uint32_t kMaxTradeMoney = 1000000000;
constexpr int kBuffDuelGuard = 98;
constexpr int kMaxTradeDistance = 2;

enum TradeAnswer : uint8_t
{
    TRADE_REFUSED = 0,
    TRADE_OPEN = 1,
    TRADE_PARTNER_BUSY = 2,
    TRADE_YOU_BUSY = 3,
};

bool IsBotUser(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
}

bool Closing(const OBJECT_DATA& o)
{
    return o.CloseCount >= 0;
}

bool PlayingUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING;
}

bool Unlocked(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->AccountUnlocked != 0;
}

bool InUse(const OBJECT_DATA& o)
{
    return (o.m_IfState.use & 3) != 0;
}

bool InTradeWindow(const OBJECT_DATA& o, uint32_t state)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == kKindTrade && o.m_IfState.state == state;
}

bool Registered(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->BattlefieldRegistered != 0;
}

const char* Address(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
}

int GuildNumber(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildNumber : 0;
}

template <typename... Args>
void TradeLog(const char* format, Args... args)
{
    gLog.LogAdd(format, args...);
    if (gTradeLog)
        gTradeLog->Output(format, args...);
}

void SendOkState(int index, uint8_t state)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x3C, state};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendCancelled(int index)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x3D, 0};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendNotice(int index, int text)
{
    WorldNoticeText(index, text);
}

// The language text that refuses a trade on the partner's map or for either side, 0 when none does; -1 when
// the request is dropped silently (a personal shop is open).
int MapOrSideRefusal(const OBJECT_DATA& o, const OBJECT_DATA& partner)
{
    const int map = partner.MapNumber;
    if (map == 9 || map == 32)
        return 12;
    if (o.PersonalShopOpen != 0 || partner.PersonalShopOpen != 0)
        return -1;
    if ((map >= 18 && map <= 23) || map == 53)
        return 114;
    if (map == 97)
        return 572;
    if (Registered(o) || Registered(partner) || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return 618;
    if (map >= 45 && map <= 50)
        return 290;
    if (map >= 82 && map <= 90)
        return 303;
    if (map >= 69 && map <= 72)
        return 304;
    return 0;
}

// Closes a user's pending or open trade window without the item steps.
void ClearTradeWindow(OBJECT_DATA& o)
{
    o.m_IfState.use = 0;
    o.TargetNumber = -1;
}

void AnswerRefusal(OBJECT_DATA& o, OBJECT_DATA& partner, uint8_t result)
{
    GCTradeResponseSend(o.m_Index, result, partner.Name, 0, 0);
}

// The accepted request: both boxes emptied, both windows open, both inventory transactions opened. When only
// one opens, that one is rolled back at once, so that nothing waits in a working copy nobody commits.
bool OpenTrade(OBJECT_DATA& answerer, OBJECT_DATA& requester)
{
    for (OBJECT_DATA* side : {&answerer, &requester})
    {
        gObjResetTradeBox(side->m_Index);
        side->m_IfState.state = 1;
        side->TradeMoney = 0;
    }
    // A bot's side of the trade holds no inventory of its own to keep a working copy of.
    const int openedAnswerer = IsBotUser(answerer) ? 1 : gObjInventoryTransaction(answerer.m_Index);
    const int openedRequester = IsBotUser(requester) ? 1 : gObjInventoryTransaction(requester.m_Index);
    if (openedAnswerer == 1 && openedRequester == 1)
    {
        GCTradeResponseSend(answerer.m_Index, TRADE_OPEN, requester.Name, requester.Level, GuildNumber(requester));
        GCTradeResponseSend(requester.m_Index, TRADE_OPEN, answerer.Name, answerer.Level, GuildNumber(answerer));
        gLog.LogAdd("[%s][%s] Trade Ready [%s][%s]", answerer.AccountID, answerer.Name, requester.AccountID,
                    requester.Name);
        return true;
    }
    GCTradeResponseSend(answerer.m_Index, TRADE_REFUSED, requester.Name, 0, 0);
    GCTradeResponseSend(requester.m_Index, TRADE_REFUSED, answerer.Name, 0, 0);
    const bool requesterFailed = openedRequester != 1;
    const OBJECT_DATA& failed = requesterFailed ? requester : answerer;
    const OBJECT_DATA& other = requesterFailed ? answerer : requester;
    gLog.LogAdd("[%s][%s] Made Trade Error (in Transaction) [%s][%s]", failed.AccountID, failed.Name,
                other.AccountID, other.Name);
    if (openedAnswerer == 1 && !IsBotUser(answerer))
        gObjInventoryRollback(answerer.m_Index);
    if (openedRequester == 1 && !IsBotUser(requester))
        gObjInventoryRollback(requester.m_Index);
    return false;
}
} // namespace

void CGTradeRequestSend(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TRADE_REQUEST>(packet, length, index, "CGTradeRequestSend");
    if (request == nullptr || !gObjIsUserIndex(index))
        return;
    if (gConfigArdo.EnableTrade == 0)
    {
        SendNotice(index, 57);
        SendNotice(index, 58);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (Closing(o) || !PacketCheckTime(index))
        return;
    const int partnerIndex = request->NumberH * 256 + request->NumberL;
    if (!gObjIndexInRange(partnerIndex))
    {
        gLog.LogAdd("error : %s %d (%d)", kSource, __LINE__, partnerIndex);
        return;
    }
    OBJECT_DATA& partner = gObj[partnerIndex];
    if (partnerIndex == index || partner.Connected != PLAYER_PLAYING)
        return;
    if (o.Type != OBJ_USER || partner.Type != OBJ_USER)
    {
        gLog.LogAdd("[ANTI-HACK][Trade] (%s)(%s): Attempting to trade with NON Player object: (%d)", o.AccountID,
                    o.Name, partnerIndex);
        return;
    }
    if (!Unlocked(o))
    {
        SendNotice(index, 521);
        return;
    }
    if (!Unlocked(partner))
    {
        SendNotice(index, 606);
        return;
    }
    if (o.MapServerMoveFlag != 0 || partner.MapServerMoveFlag != 0)
    {
        gLog.LogAdd("[CGTradeRequestSend] MapServerMove User. Can't Trade. return!! [%s], IP [%s] -> [%s], IP [%s]",
                    o.AccountID, Address(o), partner.AccountID, Address(partner));
        return;
    }
    if (o.m_bMapSvrMoveQuit != 0 || partner.m_bMapSvrMoveQuit != 0)
    {
        gLog.LogAdd("[CGTradeRequestSend] m_bMapSvrMoveQuit is true . Can't Trade. return!! [%s], IP [%s] -> [%s], "
                    "IP [%s]",
                    o.AccountID, Address(o), partner.AccountID, Address(partner));
        return;
    }
    if (Closing(partner))
        return;
    const int refusal = MapOrSideRefusal(o, partner);
    if (refusal < 0)
        return;
    if (refusal > 0)
    {
        SendNotice(index, refusal);
        return;
    }
    if (IsBotUser(partner))
    {
        const int kind = GetBotType(partnerIndex);
        if (kind == BOT_TYPE_CRAFTER)
        {
            StartBotCraftTrade(index, partnerIndex);
            return;
        }
        if (kind == BOT_TYPE_BUFFER)
        {
            partner.BotBuffUser = index;
            UseBuffBot(partner.BotId, index);
            gLog.LogAdd("[%s][%s] Use buff bot", o.AccountID, o.Name);
            return;
        }
    }
    if ((partner.m_Option & 1) == 0)
    {
        AnswerRefusal(o, partner, TRADE_REFUSED);
        return;
    }
    if (InUse(o))
    {
        AnswerRefusal(o, partner, TRADE_YOU_BUSY);
        return;
    }
    if (InUse(partner))
    {
        AnswerRefusal(o, partner, TRADE_PARTNER_BUSY);
        return;
    }
    if (o.DuelPartner >= 0 || partner.DuelPartner >= 0)
    {
        SendNotice(index, 311);
        return;
    }
    if (gObjHasBuffEffect(&o, kBuffDuelGuard) || gObjHasBuffEffect(&partner, kBuffDuelGuard))
    {
        SendNotice(index, 312);
        return;
    }
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] CGTradeRequestSend() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const uint32_t now = GetTickCount();
    for (OBJECT_DATA* side : {&o, &partner})
    {
        side->m_IfState.use = 1;
        side->m_IfState.state = 0;
        side->m_IfState.type = kKindTrade;
        side->RequestTick = now;
    }
    o.TargetNumber = static_cast<int16_t>(partnerIndex);
    partner.TargetNumber = static_cast<int16_t>(index);
    uint8_t frame[13] = {0xC3, 0x0D, 0x36};
    std::memcpy(frame + 3, o.Name, strnlen(o.Name, 10));
    ClientPacketSend(partnerIndex, frame, sizeof(frame));
    TradeLog("Request to trade [%s][%s][%s] to [%s][%s][%s]", o.AccountID, o.Name, Address(o), partner.AccountID,
             partner.Name, Address(partner));
}

void CGTradeResponseRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TRADE_RESPONSE>(packet, length, index, "CGTradeResponseRecv");
    if (request == nullptr)
        return;
    // A crafting bot answers for itself from the monster range.
    if (!gObjIsUserIndex(index) && !(gObjIndexInRange(index) && IsBotUser(gObj[index])))
    {
        gLog.LogAdd("error-L1 : %d %s %d", index, kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    const int partnerIndex = o.TargetNumber;
    if (!gObjIsUserIndex(partnerIndex))
    {
        if (o.m_IfState.use != 0 && o.m_IfState.type == kKindTrade)
            ClearTradeWindow(o);
        gLog.LogAdd("error-L1 : target:%d (A_ID:%s) %s %d", partnerIndex, o.AccountID, kSource, __LINE__);
        GCTradeResponseSend(index, TRADE_REFUSED, "", 0, 0);
        return;
    }
    OBJECT_DATA& partner = gObj[partnerIndex];
    bool accept = request->Response == 1;
    if (!PlayingUser(o) || Closing(o) || !PlayingUser(partner) || Closing(partner) || o.CloseType != 255 ||
        o.PersonalShopOpen != 0 || partner.PersonalShopOpen != 0 || std::abs(o.X - partner.X) > kMaxTradeDistance ||
        std::abs(o.Y - partner.Y) > kMaxTradeDistance)
        accept = false;
    const bool bot = IsBotUser(o);
    if ((!bot && !InTradeWindow(o, 0)) || !InTradeWindow(partner, 0))
    {
        const OBJECT_DATA& wrong = !bot && !InTradeWindow(o, 0) ? o : partner;
        gLog.LogAdd("(%s)(%s) Trade Interface State Error : use:%d type:%d", wrong.AccountID, wrong.Name,
                    static_cast<int>(wrong.m_IfState.use), static_cast<int>(wrong.m_IfState.type));
        return;
    }
    if (!bot && !gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (!bot && o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] CGTradeResponseRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    if (accept)
    {
        if (OpenTrade(o, partner))
            return;
    }
    else
        GCTradeResponseSend(partnerIndex, TRADE_REFUSED, o.Name, 0, 0);
    if (o.m_IfState.use != 0 && o.m_IfState.type == kKindTrade)
    {
        ClearTradeWindow(o);
        gLog.LogAdd("Interface State : %d", static_cast<int>(o.m_IfState.use));
    }
    if (partner.TargetNumber == index && partner.m_IfState.use != 0 && partner.m_IfState.type == kKindTrade)
    {
        ClearTradeWindow(partner);
        gLog.LogAdd("Interface State : %d", static_cast<int>(partner.m_IfState.use));
    }
}

void CGTradeMoneyRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TRADE_GOLD>(packet, length, index, "CGTradeMoneyRecv");
    if (request == nullptr || !PacketCheckTime(index))
        return;
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("error: %s %d (%d)", kSource, __LINE__, index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (Closing(o))
    {
        gLog.LogAdd("error: [%s][%s] Trade broken by disconect", o.AccountID, o.Name);
        return;
    }
    const int partnerIndex = o.TargetNumber;
    if (!gObjIsUserIndex(partnerIndex))
    {
        gLog.LogAdd("error: Trade failed because the opposite does not exist [%s][%s][%d]", o.AccountID, o.Name,
                    partnerIndex);
        return;
    }
    OBJECT_DATA& partner = gObj[partnerIndex];
    if (Closing(partner))
    {
        gLog.LogAdd("error: Trade failed because the opposite is disconnecting [%s][%s][%s][%s]", o.AccountID,
                    o.Name, partner.AccountID, partner.Name);
        return;
    }
    if (o.Type != OBJ_USER || !PlayingUser(partner) || o.m_IfState.use == 0 || o.m_IfState.type != kKindTrade ||
        (o.PenaltyMask & (4 | 8)) != 0)
        return;
    const uint32_t amount = request->Money;
    if (amount > kMaxTradeMoney || static_cast<int64_t>(amount) > o.Money)
        return;
    GCMoneySend(index, static_cast<uint32_t>(o.Money - static_cast<int32_t>(amount)));
    const uint8_t accepted[4] = {0xC1, 0x04, 0x3A, 0x01};
    ClientPacketSend(index, accepted, sizeof(accepted));
    o.TradeMoney = static_cast<int32_t>(amount);
    o.TradeOk = 0;
    partner.TradeOk = 0;
    SendOkState(partnerIndex, 2);
    SendOkState(index, 0);
    uint8_t shown[8] = {0xC1, 0x08, 0x3B, 0};
    PutLE32(shown + 4, amount);
    ClientPacketSend(partnerIndex, shown, sizeof(shown));
    TradeLog("[%s][%s][%s] -> [%s][%s][%s]: Trade Money %d", o.AccountID, o.Name, Address(o), partner.AccountID,
             partner.Name, Address(partner), static_cast<int>(amount));
}

void CGTradeOkButtonRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TRADE_OKBUTTON>(packet, length, index, "CGTradeOkButtonRecv");
    if (request == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int partnerIndex = o.TargetNumber;
    if (!gObjIndexInRange(partnerIndex))
        return;
    OBJECT_DATA& partner = gObj[partnerIndex];
    if (partner.Type == OBJ_USER && IsBotUser(partner))
    {
        if (request->Flag == 1)
            BotCraftResult(index, partnerIndex);
        return;
    }
    if (!gObjIsUserIndex(partnerIndex))
        return;
    if (!PlayingUser(o) || !PlayingUser(partner) || Closing(o) || Closing(partner) || !InTradeWindow(o, 1) ||
        !InTradeWindow(partner, 1))
        return;
    if (request->Flag == 0 && o.TradeOk == 1)
    {
        SendOkState(partnerIndex, 0);
        o.TradeOk = 0;
    }
    else if (request->Flag == 1 && o.TradeOk == 0)
    {
        o.TradeOk = 1;
        gLog.LogAdd("[%s][%s] Trade Accept", o.AccountID, o.Name);
        SendOkState(partnerIndex, 1);
    }
    gObjTradeOkExchange(index);
    TradeLog("[%s][%s][%s] -> [%s][%s][%s]: Trade Accept!", o.AccountID, o.Name, Address(o), partner.AccountID,
             partner.Name, Address(partner));
}

void CGTradeCancelButtonRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER)
        return;
    OBJECT_DATA& o = gObj[index];
    const int partnerIndex = o.TargetNumber;
    gObjTradeAbort(index);
    SendCancelled(index);
    // Only a partner who trades with the sender: a stale index may not cancel someone else's trade.
    if (gObjIsUserIndex(partnerIndex) && gObj[partnerIndex].Type == OBJ_USER &&
        gObj[partnerIndex].TargetNumber == index)
    {
        gObjTradeAbort(partnerIndex);
        SendCancelled(partnerIndex);
    }
    TradeLog("[%s][%s][%s]: Trade Cancel Button Press", o.AccountID, o.Name, Address(o));
}
