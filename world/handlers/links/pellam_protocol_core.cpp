// The login link's answers: PellamProtocolCore routes every JG message of the login service to its handler.
// Every handler runs on the window thread and finds its user again by object index and account.
#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/format.h"
#include "platform/main_loop.h"
#include "storage/core/login_messages.h"
#include "world/drops/item_drop_control.h"
#include "world/economy/custom_attack.h"
#include "world/economy/vip_system.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/world/dragon_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/main_window_handle.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/friend_answers.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/log_out_hold.h"
#include "world/base/link_text.h"
#include "world/handlers/links/pellam_protocol_core.h"
#include "world/wire/links/pellam_requests.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_messages.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/join_senders.h"
#include "world/handlers/client/login_character_select.h"
#include "world/wire/client/notice_senders.h"
#include "world/base/settings/chat_filters.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace PL = PellamLoginMsg;

namespace
{
// The answer belongs to the request of the slot's connection of now; an answer for a connection that has gone, or
// for no request (unless unaskedPasses), reaches no client. An admission the login service granted to nobody is
// handed back at once, so that the account is free for its owner's next try.
bool AnswerReachesAsker(AnswerKind kind, int index, const std::string& account, bool admitted, int32_t dbNumber,
                        int32_t userNumber, bool unaskedPasses = false)
{
    const AnswerOwner owner = TakeAnswerTicket(kind, index, account);
    if (owner == AnswerOwner::Current || (owner == AnswerOwner::Nobody && unaskedPasses))
        return true;
    gLog.LogAdd("[%d] Login-service answer for (%s) dropped: %s", index, account.c_str(),
                owner == AnswerOwner::Gone ? "the asking connection has closed" : "the slot did not ask for it");
    if (admitted)
        GJLoginFailSend(index, account.c_str(), dbNumber, userNumber);
    return false;
}

constexpr const char* kLink = "Pellam";
constexpr int kAccountLoginUse = 3; // the symbol rules of account ids at login
constexpr uint8_t kResultTooManyRequests = 8;
constexpr uint8_t kBlockCodeRestricted = 70;
constexpr int kNoticeAccountBlocked = 151;
constexpr int kNoticeOtherJoin = 41;
constexpr int kNoticeUserBlocked = 152;
constexpr int kNoticeHeartCounted = 17;
constexpr int kNoticeHeartThanks = 18;
constexpr int kNoticeHeartWon = 19;
constexpr int kVipQueueMessage = 1000;

std::string Text(const char* field, size_t size)
{
    return FieldText(field, size);
}

const char* AddressOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "";
}

void NoticeText(int index, uint8_t type, const std::string& text)
{
    NoticeSendToUser(index, type, 0, 0, 0, 0, 0, "%s", text.c_str());
}

// The slot is a user slot, at least connected, that holds exactly this account.
OBJECT_DATA* SlotOfAccount(int index, const char* accountField)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_CONNECTED || std::strncmp(obj.AccountID, accountField, PL::kAccountSize) != 0)
        return nullptr;
    return &obj;
}

// The first logged-in user (Connected 2 or 3) of the user range whose account or name is this one.
int FirstLoggedInWith(const char* field, bool byName)
{
    if (gObj == nullptr)
        return -1;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& obj = gObj[i];
        const char* own = byName ? obj.Name : obj.AccountID;
        if (obj.Connected >= PLAYER_LOGGED && std::strncmp(own, field, PL::kAccountSize) == 0)
            return i;
    }
    return -1;
}

// The kick that the account and block orders end with.
void KickWithCountdown(int index)
{
    GCAntiHackKickSend(index);
    if (gObj[index].CloseCount < 1)
        gObj[index].CloseCount = CLOSE_COUNTDOWN_SECONDS;
}

// 0x00: the registration result.
void JGServerLoginResult(const uint8_t* frame, int)
{
    if (frame[3] == 0)
    {
        gLog.LogAdd("Authentication error from authentication server");
        return;
    }
    PellamLoginAccepted();
}

// 0x06: the VIP state of an account that just logged in.
void JGBillCheckRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGVipState>(frame);
    OBJECT_DATA* obj = SlotOfAccount(m.index, m.account);
    if (obj == nullptr)
        return;
    const int index = m.index;
    UserBillingRecord& billing = gObjBilling[index - ObjectFirstUserIndex()];
    billing.PayKind = m.zero16;
    billing.BillType = m.kind;
    billing.RemainPoints = m.minutes;
    std::memcpy(billing.EndTime, frame + 18, 12);
    billing.EndTime[12] = '\0';
    gObjQueueMessage(obj, kVipQueueMessage, index, 100, 0);
    g_VipSystem.SetUserVipType(index, m.vipType);
    const USER_DATA* user = obj->lpUserData;
    gLog.LogAdd("[%s] VIP Info Set [Type: %d] [Effect: %d]", obj->AccountID, user != nullptr ? user->VipType : 0,
                user != nullptr ? user->VipNight : 0);
}

// 0x07: the login service disconnects an account of this server.
void JGUserKillRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGUserKill>(frame);
    OBJECT_DATA* obj = SlotOfAccount(m.index, m.account);
    if (obj == nullptr)
        return;
    const int index = m.index;
    if (obj->OffTrade != 0)
    {
        GJSetCharacterInfo(obj, index, 0);
        obj->OffTrade = 0;
        gObjDel(index);
        CloseClient(index);
        return;
    }
    if (obj->OffLevel != 0)
    {
        gObjDel(index);
        obj->OffLevel = 0;
    }
    if (m.mode == 1)
    {
        GCAntiHackKickSend(index);
        return;
    }
    if (m.mode == 0)
    {
        NoticeText(index, 0, gLanguage.GetText(kNoticeAccountBlocked));
        KickWithCountdown(index);
    }
}

// 0x08: someone else logs in on the account.
void JGOtherJoinRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGOtherJoin>(frame);
    const int index = FirstLoggedInWith(m.account, false);
    if (index >= 0)
        NoticeText(index, 1, gLanguage.GetText(kNoticeOtherJoin));
}

// 0x09: the account was blocked.
void JGUserBlockRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGUserBlocked>(frame);
    if (SlotOfAccount(m.index, m.account) == nullptr)
        return;
    NoticeText(m.index, 0, gLanguage.GetText(kNoticeUserBlocked));
    KickWithCountdown(m.index);
}

// 0x20: the remote close order, obeyed only with its guard tag.
void JGRemoteCloseRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGRemoteClose>(frame);
    if (std::memcmp(m.tag, PL::kRemoteCloseTag, sizeof(m.tag)) != 0)
        return;
    if (MainLoop* window = MainWindow())
        window->SendMessage(WM_COMMAND, IDM_DISCONNECT_3_MINUTES);
}

// 0x30: a love heart was counted or won.
void JGLoveHeartRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGLoveHeartResult>(frame);
    const std::string name = Text(m.name, PL::kNameSize);
    if (m.kind == 0)
    {
        const int index = FirstLoggedInWith(m.name, true);
        if (index < 0)
            return;
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(kNoticeHeartCounted, +m.number).c_str());
        NoticeText(index, 1, gLanguage.GetText(kNoticeHeartThanks));
    }
    else if (m.kind == 1)
    {
        // By value: a reference to the packed field would be misaligned.
        const std::string text = FormatLanguageText(kNoticeHeartWon, name, +m.number);
        GCNoticeSendAll(text.c_str());
    }
}

// 0x40: a notice to every user.
void JGNoticeAllRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGNoticeAll>(frame);
    const std::string text = Text(m.text, PL::kNoticeSize);
    gLog.LogAdd("[Vyr Manager][Notice Log][Type:ALL] %s", text.c_str());
    if (text.size() > 1)
        GCNoticeSendAll(text.c_str());
}

// 0x41: a notice to the user of one account.
void JGNoticeUserRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGNoticeUser>(frame);
    const std::string account = Text(m.account, PL::kAccountSize);
    const std::string text = Text(m.text, PL::kNoticeSize);
    gLog.LogAdd("[Vyr Manager][Notice Log][Type:USER] (%s) %s", account.c_str(), text.c_str());
    if (text.empty() || account.empty())
        return;
    const int index = FirstLoggedInWith(m.account, false);
    if (index >= 0)
        NoticeSendToUser(index, 10, 1, 0, 0, 0xFF5151FE, 20, "%s", text.c_str());
}

// 0x60: the dragon event toggle.
void JGDragonToggleRecv(const uint8_t* frame, int)
{
    if (frame[3] != 1 || !DragonEvent)
        return;
    if (DragonEvent->State == 0)
    {
        DragonEvent->Start();
        return;
    }
    DragonEvent->End();
}

// 0x61: the event switch; kind 0 the dragon event, kinds 1-4 the event drops of event types 3-6.
void JGDragonSwitchRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGDragonSwitch>(frame);
    if (m.selector >= 1 && m.selector <= 4)
    {
        g_ItemDropControl.SetEventFlag(m.selector + 2, m.value);
        return;
    }
    if (m.selector != 0 || !DragonEvent)
        return;
    if (m.value == 0)
        DragonEvent->End();
    else if (DragonEvent->State == 0)
        DragonEvent->Start();
}

// 0x62: the reload and disconnect orders are the frame's reload order by its kind.
void JGEventControlRecv(const uint8_t* frame, int)
{
    gMomentReloadOrdered.Raise(frame[3]);
}

// 0x63: a mail the login service delivers; the text must lie inside the frame.
void JGMailRelayRecv(const uint8_t* frame, int size)
{
    const auto& m = PL::As<PL::JGMailRelay>(frame);
    const int needed = static_cast<int>(sizeof(PL::JGMailRelay)) + m.length;
    if (needed > size)
    {
        LinkRefuseShortFrame(kLink, "GDReqPellamMailSend", PL::kMailRelay, size, needed);
        return;
    }
    GDReqPellamMailSend(frame, size);
}

void SendMoveAdmission(int index, bool admitted)
{
    const uint8_t admission[5] = {0xC1, 5, 0xB1, 0x01, static_cast<uint8_t>(admitted ? 1 : 0)};
    ClientPacketSend(index, admission, sizeof(admission));
}

// 0x7A: the login service's answer to a move to another world server.
void JGMapServerMoveRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGMapSvrMove>(frame);
    const int index = m.index;
    if (!gObjIsConnected(index))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7A] - User not Connected : %d", index);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    const std::string account = Text(m.account, PL::kAccountSize);
    const std::string name = Text(m.name, PL::kNameSize);
    if (std::strncmp(obj.AccountID, m.account, PL::kAccountSize) != 0 ||
        std::strncmp(obj.Name, m.name, PL::kNameSize) != 0)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7A] - User Info Mismatch [%s][%s]-[%s][%s] (%d)",
                         account.c_str(), name.c_str(), obj.AccountID, obj.Name, index);
        return;
    }
    if (obj.Type != OBJ_USER)
    {
        gLog.LogAddColor(LOG_RED,
                         "[MapServerMng] Packet Error JG [0x7A] - User is not character [%s][%s]-[%s][%s] (%d)",
                         account.c_str(), name.c_str(), obj.AccountID, obj.Name, index);
        return;
    }
    if (obj.MapServerMoveFlag == 0)
    {
        gLog.LogAddColor(LOG_RED,
                         "[MapServerMng] Packet Error JG [0x7A] - Request was not send by VD [%s][%s]-[%s][%s] (%d)",
                         account.c_str(), name.c_str(), obj.AccountID, obj.Name, index);
        return;
    }
    MapServerMoveMessage move{};
    move.h.set(0xB1, 0x00, sizeof(move), 0xC3);
    if (m.result != 0)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7A] - Failed to Authorize User [%s][%s] Result:%d",
                         obj.AccountID, obj.Name, m.result);
        RefuseMapServerMove(index);
        return;
    }
    char address[sizeof(move.address)] = {};
    uint16_t port = 0;
    if (!g_MapServerManager.FindServerAddress(static_cast<int16_t>(m.destinationCode), address, port))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7A] - Failed to find Map Info [%s]-[%s] (%d)",
                         obj.AccountID, obj.Name, m.destinationCode);
        if (obj.MapServerMoveAtEntry != 0)
        {
            obj.MapServerMoveFlag = 0;
            EnterWorldInTown(index);
        }
        return;
    }
    std::memcpy(move.address, address, sizeof(move.address));
    move.port = port;
    move.group = static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
    move.tick = m.tick;
    move.code1 = m.code1;
    move.code2 = m.code2;
    move.code3 = m.code3;
    // The client is sent on once the storage service has stored the character: the next server loads it then.
    MapServerMoveSaveAndGo(index, move, static_cast<uint16_t>(m.destinationCode));
}

// 0x7B: the login service's answer to the authentication of a user that arrived by a move.
void JGMapServerAuthRecv(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGMapSvrAuth>(frame);
    const int index = m.index;
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Packet Error JG [0x7B] - Index out of bound : %d", index);
        return;
    }
    // An arrival nobody asked for is removed below, as before; one for a connection that has gone is dropped.
    if (!AnswerReachesAsker(AnswerKind::MapServerAuth, index, Text(m.account, PL::kAccountSize),
                            m.result == PL::kAuthAdmitted, m.dbNumber, m.userNumber, true))
        return;
    OBJECT_DATA& obj = gObj[index];
    PutText(obj.Name, Text(m.name, PL::kNameSize).c_str());
    if (obj.MapServerMoveRequested == 0)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] MapSvr MoveReq Error JG [0x7B] - No Request [%s] (%d)", obj.Name,
                         index);
        gObjDel(index);
        return;
    }
    const std::string account = Text(m.account, PL::kAccountSize);
    const char block = static_cast<char>(m.blocCode);
    bool admitted = false;
    if (m.result == PL::kAuthAdmitted)
    {
        char password[PL::kPasswordSize + 1] = {};
        std::memcpy(password, m.password, PL::kPasswordSize);
        admitted = gObjAcceptAccountAuth(index, account.c_str(), m.userNumber, m.dbNumber, password) == 1;
        if (admitted)
            gLog.LogAdd("Login [%s] : (%s) Numer: %d / DB: %d", AddressOf(obj), account.c_str(), m.userNumber,
                        m.dbNumber);
        else
            GJLoginFailSend(index, account.c_str(), m.dbNumber, m.userNumber);
        if (m.userNumber == 0 && m.dbNumber == 0)
            gLog.LogAdd("Both use and DB number are 0 (%s) %d %d", account.c_str(), m.userNumber, m.dbNumber);
        if (m.blocCode == kBlockCodeRestricted)
            obj.AccountRestrictFlag = 1;
        // The character comes from the storage service: without it the user would wait for nothing.
        if (admitted && !KestrinLinkReady())
        {
            gLog.LogAddColor(LOG_RED, "[MapServerMng] [%s][%s] JG [0x7B] - Kestrin link not ready, join refused",
                             account.c_str(), obj.Name);
            admitted = false;
        }
    }
    SendMoveAdmission(index, admitted);
    if (!admitted)
    {
        gLog.LogAdd("[MapServerMng] [%s][%s] JG [0x7B] - Join Result Failed : RST: [%d], BLK: [%c]", account.c_str(),
                    obj.Name, m.result, block);
        gObjDel(index);
        return;
    }
    LogOutHoldAccountStays(account, "the account arrived here by a move");
    obj.MapServerMoveServerCode = static_cast<int16_t>(m.sourceCode);
    obj.MapServerMoveMap = m.map;
    obj.MapServerMoveX = m.x;
    obj.MapServerMoveY = m.y;
    // The admission also clears a field that no rule of the object record keeps.
    if (USER_DATA* user = obj.lpUserData)
    {
        user->AccountUnlocked = m.carriedFlag != 0 ? 0 : 1;
        user->SecurityCode = m.carriedValue;
    }
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
    {
        g_ArcaBattle.SendPlayData(index);
        g_ArcaBattle.SendStateToUser(index);
    }
    GDReqCharacterInfo(index, account.c_str(), obj.Name);
    gLog.LogAdd("[MapServerMng] [%s][%s] JG [0x7B] - Join Result OK : RST:%d, BLK:%c", account.c_str(), obj.Name,
                m.result, block);
}

const LinkRoute kPellamRoutes[] = {
    {PL::kServerLogin, SubAt::None, 0, 0, sizeof(PL::JGServerLoginResult), JGServerLoginResult, "registration result"},
    {PL::kAccountRequest, SubAt::None, 0, 0, sizeof(PL::JGAccountAnswer), JGAccountAnswer, "JGAccountAnswer"},
    {PL::kVipState, SubAt::None, 0, 0, sizeof(PL::JGVipState), JGBillCheckRecv, "JGBillCheckRecv"},
    {PL::kUserKill, SubAt::None, 0, 0, sizeof(PL::JGUserKill), JGUserKillRecv, "JGUserKillRecv"},
    {PL::kOtherJoin, SubAt::None, 0, 0, sizeof(PL::JGOtherJoin), JGOtherJoinRecv, "JGOtherJoinRecv"},
    {PL::kUserBlocked, SubAt::None, 0, 0, sizeof(PL::JGUserBlocked), JGUserBlockRecv, "JGUserBlockRecv"},
    {PL::kRemoteClose, SubAt::None, 0, 0, sizeof(PL::JGRemoteClose), JGRemoteCloseRecv, "remote close order"},
    {PL::kLoveHeart, SubAt::None, 0, 0, sizeof(PL::JGLoveHeartResult), JGLoveHeartRecv, "JGLoveHeartRecv"},
    {PL::kNoticeAll, SubAt::None, 0, 0, sizeof(PL::JGNoticeAll), JGNoticeAllRecv, "JGNoticeAllRecv"},
    {PL::kNoticeUser, SubAt::None, 0, 0, sizeof(PL::JGNoticeUser), JGNoticeUserRecv, "JGNoticeUserRecv"},
    {PL::kDragonToggle, SubAt::None, 0, 0, sizeof(PL::JGDragonToggle), JGDragonToggleRecv, "dragon event toggle"},
    {PL::kDragonSwitch, SubAt::None, 0, 0, sizeof(PL::JGDragonSwitch), JGDragonSwitchRecv, "dragon event switch"},
    {PL::kEventControl, SubAt::None, 0, 0, sizeof(PL::JGEventControl), JGEventControlRecv, "JGEventControlRecv"},
    {PL::kMailRelay, SubAt::None, 0, 0, sizeof(PL::JGMailRelay), JGMailRelayRecv, "GDReqPellamMailSend"},
    {PL::kMapSvrMove, SubAt::None, 0, 0, sizeof(PL::JGMapSvrMove), JGMapServerMoveRecv, "JGMapServerMoveRecv"},
    {PL::kMapSvrAuth, SubAt::None, 0, 0, sizeof(PL::JGMapSvrAuth), JGMapServerAuthRecv, "JGMapServerAuthRecv"},
};
} // namespace

namespace
{
// A refused log-in leaves no account name in the slot that a later request of the connection could use;
// a slot that has moved on (accepted, or another log-in) keeps its own.
void ForgetRefusedAccount(OBJECT_DATA& obj, const std::string& account)
{
    if (obj.Connected == PLAYER_CONNECTED && std::strncmp(obj.AccountID, account.c_str(), PL::kAccountSize) == 0)
        std::memset(obj.AccountID, 0, sizeof(obj.AccountID));
}

// Why a log-in was refused, by the result the client gets: for the operator's log.
struct LoginRefusal
{
    uint8_t result;
    const char* reason;
};
constexpr LoginRefusal kLoginRefusals[] = {
    {PL::kLoginWrongPassword, "wrong password"},
    {PL::kLoginNoAccount, "no such account"},
    {PL::kLoginConnected, "the account is connected already"},
    {PL::kLoginLimit, "the machine's connection limit, or no room"},
    {PL::kLoginBlocked, "the account is blocked"},
    // Said by this server for a connection's tries, and by the login service for its lock after wrong passwords.
    {kResultTooManyRequests, "too many log-in attempts on the connection, or a lock after wrong passwords (the "
                             "account from this address, or the address)"},
    {PL::kLoginBlocked65, "the account is blocked (65)"},
    {PL::kLoginBlocked73, "the account is blocked (73)"},
    {PL::kLoginVipRequired, "a VIP level is required"},
};

// unread: the login service refused without reading the account (its database is away).
void LogLoginRefused(int index, const OBJECT_DATA& obj, const std::string& account, uint8_t result, bool unread)
{
    const char* reason = "refused by the login service";
    for (const LoginRefusal& r : kLoginRefusals)
        if (r.result == result)
            reason = r.reason;
    if (result == PL::kLoginLimit && unread)
        reason = "the login service could not read the account: its database is away";
    gLog.LogAdd("Login refused : (%d)%s [%s]: %s (result %d)", index, account.c_str(), AddressOf(obj), reason, result);
}
} // namespace

// 0x01: the account check of a log-in.
void JGAccountAnswer(const uint8_t* frame, int)
{
    const auto& m = PL::As<PL::JGAccountAnswer>(frame);
    const int index = m.index;
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("error-L2 : Index %s %d", "pellam_protocol_core", __LINE__);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    const std::string account = Text(m.account, PL::kAccountSize);
    if (!AnswerReachesAsker(AnswerKind::Login, index, account, m.result == PL::kLoginAccepted ||
                                                                   m.result == PL::kLoginBlocked70,
                            m.dbNumber, m.userNumber))
        return;
    uint8_t result = m.result;
    if (!g_ProhibitedSymbols.Validate(account, kAccountLoginUse))
    {
        // The client hears the refusal at once instead of waiting for its connection to time out.
        gLog.LogAdd("[%d] Login refused: the account [%s] holds a prohibited symbol", index, account.c_str());
        GJLoginFailSend(index, account.c_str(), m.dbNumber, m.userNumber);
        result = PL::kLoginNoAccount;
    }
    else if (result == PL::kLoginConnected)
    {
        // The account's own character still runs an offline shop or offline levelling here: the login service
        // checked the password before it answered, so the character makes room for the log-in.
        for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        {
            OBJECT_DATA& other = gObj[i];
            if ((other.OffTrade == 0 && other.OffLevel == 0) ||
                strncasecmp(other.AccountID, account.c_str(), PL::kAccountSize) != 0)
                continue;
            if (other.OffTrade != 0)
            {
                GJSetCharacterInfo(&other, i, 0);
                gObjDel(i);
                other.OffTrade = 0;
            }
            else
            {
                g_CustomAttack.ReleaseOfflineCharacter(other.AccountID);
            }
            // The account stays on this server: the login service must not hear that it left.
            LogOutHoldAccountStays(account, "the account logs in here again");
            result = PL::kLoginAccepted;
            break;
        }
    }
    if (result == PL::kLoginAccepted || result == PL::kLoginBlocked70)
    {
        char password[PL::kPasswordSize + 1] = {};
        std::memcpy(password, m.password, PL::kPasswordSize);
        if (gObjAcceptAccountAuth(index, account.c_str(), m.userNumber, m.dbNumber, password) == 1)
        {
            gLog.LogAdd("Login [%s] : (%s) Numer: %d / DB: %d", AddressOf(obj), account.c_str(), m.userNumber,
                        m.dbNumber);
        }
        else
        {
            GJLoginFailSend(index, account.c_str(), m.dbNumber, m.userNumber);
            result = PL::kLoginLimit;
        }
        if (m.userNumber == 0 && m.dbNumber == 0)
            gLog.LogAdd("Both user and DB number are 0 (%s) %d %d", account.c_str(), m.userNumber, m.dbNumber);
    }
    if (result == PL::kLoginBlocked70)
    {
        result = PL::kLoginAccepted;
        obj.AccountRestrictFlag = 1; // no character deletion
    }
    obj.LoginRequested = 0;
    if (obj.LoginAttempts > 3)
        result = kResultTooManyRequests;
    GCLoginResultSend(index, result);
    if (result != PL::kLoginAccepted)
    {
        // The login service takes the user number once it has read the account: its limit refusal without one
        // says that it could not.
        LogLoginRefused(index, obj, account, result, m.result == PL::kLoginLimit && m.userNumber == 0);
        if (obj.lpUserData != nullptr)
            std::memset(obj.lpUserData->MachineID, 0, sizeof(obj.lpUserData->MachineID));
        ForgetRefusedAccount(obj, account);
        if (obj.LoginAttempts > 3)
            CloseClient(index);
    }
}

void PellamProtocolCore(uint8_t headCode, const uint8_t* frame, int size)
{
    DispatchLinkFrame(kLink, kPellamRoutes, headCode, frame, size);
}

std::span<const LinkRoute> PellamAnswerRoutes()
{
    return kPellamRoutes;
}
