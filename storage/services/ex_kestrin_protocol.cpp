#include "storage/services/ex_kestrin_protocol.h"

#include "common/link_key.h"
#include "common/log.h"
#include "platform/ticks.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/ks_settings.h"
#include "storage/services/quorin_friend_messages.h"
#include "storage/services/quorin_guild_messages.h"
#include "storage/services/quorin_messages.h"
#include "storage/services/quorin_union_messages.h"

#include <algorithm>
#include <cstring>

CExKestrinProtocol gExKestrinProtocol;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

using X = CExKestrinProtocol;
using namespace QuorinMsg;
namespace G = QuorinGuildMsg;
namespace U = QuorinUnionMsg;
namespace F = QuorinFriendMsg;
namespace R = QuorinChatRoomMsg;
namespace GM = QuorinGuildMatchingMsg;
namespace PM = QuorinPartyMatchingMsg;


// The head table of QuorinProtocol; sub codes stand at byte 3. Every head but the log-in and the
// chat server's answer is served to logged-in world servers only.
const X::Row kRows[] = {
    {0x00, false, 0, 0, "CExKestrinProtocol::ExKestrinLogin", 58, &X::ExKestrinLogin},
    {0x02, false, 0, 0, "CExKestrinProtocol::GDCharCloseRecv", sizeof(QuorinCharClose), &X::GDCharCloseRecv},
    {0x0D, false, 0, 0, "CExKestrinProtocol::ConfirmSaves", sizeof(QuorinSavesConfirm), &X::ConfirmSaves},
    {0x30, false, 0, 0, "CExKestrinProtocol::GDGuildCreateSend", sizeof(G::GuildCreateReq), &X::GDGuildCreateSend},
    {0x31, false, 0, 0, "CExKestrinProtocol::GDGuildDestroyRecv", sizeof(G::GuildDestroyReq), &X::GDGuildDestroyRecv},
    {0x32, false, 0, 0, "CExKestrinProtocol::GDGuildMemberAdd", sizeof(G::GuildMemberAddReq), &X::GDGuildMemberAdd},
    {0x33, false, 0, 0, "CExKestrinProtocol::GDGuildMemberDel", sizeof(G::GuildDestroyReq), &X::GDGuildMemberDel},
    {0x35, false, 0, 0, "CExKestrinProtocol::SendGuildMemberInfo", sizeof(G::GuildMemberInfoReq),
     &X::GuildMemberInfoRecv},
    {0x37, false, 0, 0, "CExKestrinProtocol::DGGuildScoreUpdate", sizeof(G::GuildScore), &X::DGGuildScoreUpdate},
    {0x38, false, 0, 0, "CExKestrinProtocol::GDGuildNoticeSave", offsetof(G::GuildNotice, notice),
     &X::GDGuildNoticeSave},
    {0x39, false, 0, 0, "CExKestrinProtocol::GDGuildMemberAddWithoutUserIndex", G::kMemberAddWithoutIndexSize,
     &X::GDGuildMemberAddWithoutUserIndex},
    {0x50, false, 0, 0, "CExKestrinProtocol::GDGuildServerGroupChattingSend", sizeof(QuorinGroupChat),
     &X::GDGuildServerGroupChattingSend},
    {0x51, false, 0, 0, "CExKestrinProtocol::GDUnionServerGroupChattingSend", sizeof(QuorinGroupChat),
     &X::GDUnionServerGroupChattingSend},
    {0x52, false, 0, 0, "CExKestrinProtocol::GDGensServerGroupChattingSend", sizeof(QuorinGroupChat),
     &X::GDGensServerGroupChattingSend},
    {0x53, true, 0x01, 0x02, "guild period buffs", 5, &X::GuildPeriodBuffRecv},
    {0x60, false, 0, 0, "CFriendSystem::FriendListSend", sizeof(F::FriendListReq), &X::FriendListRecv},
    {0x62, false, 0, 0, "friend state", sizeof(F::FriendStateReq), &X::FriendStateRecv},
    {0x63, false, 0, 0, "CFriendSystem::FriendAddRequest", sizeof(F::FriendReq), &X::FriendAddRecv},
    {0x64, false, 0, 0, "CFriendSystem::WaitFriendAddRequest", sizeof(F::FriendReq), &X::WaitFriendAddRecv},
    {0x65, false, 0, 0, "CFriendSystem::FriendDelRequest", sizeof(F::FriendReq), &X::FriendDelRecv},
    {0x66, false, 0, 0, "CExKestrinProtocol::FCHRoomCreateReq", sizeof(R::RoomCreateReq), &X::FCHRoomCreateReq},
    {0x70, false, 0, 0, "CFriendSystem::FriendMemoSend", sizeof(F::MemoSendReq), &X::FriendMemoRecv},
    {0x71, false, 0, 0, "CFriendSystem::MemoHeaderSend", sizeof(F::MemoListReq), &X::MemoListRecv},
    {0x72, false, 0, 0, "CFriendSystem::FriendMemoReadReq", sizeof(F::MemoReq), &X::MemoReadRecv},
    {0x73, false, 0, 0, "CFriendSystem::FriendMemoDelReq", sizeof(F::MemoReq), &X::MemoDelRecv},
    {0x74, false, 0, 0, "CExKestrinProtocol::FriendChatRoomInvitationReq", sizeof(R::InvitationReq),
     &X::FriendChatRoomInvitationReq},
    {0xA0, false, 0, 0, "CExKestrinProtocol::FriendChatRoomCreateAns", sizeof(R::ChatRoomCreateAns),
     &X::ChatRoomCreateAnsRecv},
    {0xA3, true, 0x00, 0x00, "CExKestrinProtocol::GDReqGuildMatchingList", sizeof(GM::NumberReq),
     &X::GDReqGuildMatchingList},
    {0xA3, true, 0x01, 0x01, "CExKestrinProtocol::GDReqGuildMatchingListSearchWord", sizeof(GM::ListReq),
     &X::GDReqGuildMatchingListSearchWord},
    {0xA3, true, 0x02, 0x02, "CExKestrinProtocol::GDReqRegGuildMatchingList", sizeof(GM::RegisterReq),
     &X::GDReqRegGuildMatchingList},
    {0xA3, true, 0x03, 0x03, "CExKestrinProtocol::GDReqDelMatchingList", sizeof(GM::NumberReq),
     &X::GDReqDelMatchingList},
    {0xA3, true, 0x04, 0x04, "CExKestrinProtocol::GDReqJoinGuildMatchingList", sizeof(GM::JoinReq),
     &X::GDReqJoinGuildMatchingList},
    {0xA3, true, 0x05, 0x05, "CExKestrinProtocol::GDReqCancelJoinGuildMatching", sizeof(GM::CancelReq),
     &X::GDReqCancelJoinGuildMatching},
    {0xA3, true, 0x06, 0x06, "CExKestrinProtocol::GDReqAllowJoinGuildMatching", sizeof(GM::AllowReq),
     &X::GDReqAllowJoinGuildMatching},
    {0xA3, true, 0x07, 0x07, "CExKestrinProtocol::GDReqWaitGuildMatchingList", sizeof(GM::NumberReq),
     &X::GDReqWaitGuildMatchingList},
    {0xA3, true, 0x08, 0x08, "CExKestrinProtocol::GDReqGetWaitStateListGuildMatching", sizeof(GM::NameReq),
     &X::GDReqGetWaitStateListGuildMatching},
    {0xA4, true, 0x00, 0x00, "CExKestrinProtocol::GDReqRegWantedPartyMember", sizeof(PM::RegisterReq),
     &X::GDReqRegWantedPartyMember},
    {0xA4, true, 0x01, 0x01, "CExKestrinProtocol::GDReqGetPartyMatchingList", sizeof(PM::ListReq),
     &X::GDReqGetPartyMatchingList},
    {0xA4, true, 0x02, 0x02, "CExKestrinProtocol::GDReqJoinMemberPartyMatching", sizeof(PM::JoinReq),
     &X::GDReqJoinMemberPartyMatching},
    {0xA4, true, 0x03, 0x03, "CExKestrinProtocol::GDReqJoinMemberStateList", sizeof(PM::NameReq),
     &X::GDReqJoinMemberStateList},
    {0xA4, true, 0x04, 0x04, "CExKestrinProtocol::GDReqJoinMemberStateListLeader", sizeof(PM::NameReq),
     &X::GDReqJoinMemberStateListLeader},
    {0xA4, true, 0x05, 0x05, "CExKestrinProtocol::GDReqAcceptMemberJoin", sizeof(PM::AcceptReq),
     &X::GDReqAcceptMemberJoin},
    {0xA4, true, 0x06, 0x06, "CExKestrinProtocol::GDReqCancelPartyMatching", sizeof(PM::CancelReq),
     &X::GDReqCancelPartyMatching},
    {0xA4, true, 0x07, 0x07, "CExKestrinProtocol::GDReqDeletePartyUser", sizeof(PM::DeleteUserReq),
     &X::GDReqDeletePartyUser},
    {0xA4, true, 0x11, 0x11, "CExKestrinProtocol::SendPartyMatchingMemberList", sizeof(PM::MemberListReq),
     &X::SendPartyMatchingMemberListRecv},
    {0xA4, true, 0x12, 0x12, "CExKestrinProtocol::GDSendChatMsgPartyMatching", sizeof(PM::ChatReq),
     &X::GDSendChatMsgPartyMatching},
    {0xE1, false, 0, 0, "CExKestrinProtocol::GDGuildReqAssignStatus", sizeof(G::GuildAssignStatusReq),
     &X::GDGuildReqAssignStatus},
    {0xE2, false, 0, 0, "CExKestrinProtocol::GDGuildReqAssignType", sizeof(G::GuildAssignTypeReq),
     &X::GDGuildReqAssignType},
    {0xE5, false, 0, 0, "CExKestrinProtocol::DGRelationShipAnsJoin", sizeof(U::RelationShipReq),
     &X::DGRelationShipAnsJoin},
    {0xE6, false, 0, 0, "CExKestrinProtocol::DGRelationShipAnsBreakOff", sizeof(U::RelationShipReq),
     &X::DGRelationShipAnsBreakOff},
    {0xE9, false, 0, 0, "CExKestrinProtocol::DGUnionListRecv", sizeof(U::UnionListReq), &X::DGUnionListRecv},
    {0xEB, true, 0x01, 0x01, "CExKestrinProtocol::DGRelationShipAnsKickOutUnionMember", sizeof(U::UnionKickReq),
     &X::DGRelationShipAnsKickOutUnionMember},
    {0xF8, true, 0x01, 0x01, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x03, 0x03, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x05, 0x05, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x07, 0x09, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x0C, 0x0C, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x0E, 0x0F, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
    {0xF8, true, 0x11, 0x13, "GensSystem_EDS::ProtocolCore", 4, &X::GensRecv},
};
static_assert(std::size(kRows) <= 64);
}

CExKestrinProtocol::CExKestrinProtocol() : CExKestrinProtocol(KsEnginePeers(), gKsSettings)
{
}

CExKestrinProtocol::CExKestrinProtocol(KsPeers& peers, const KsSettings& settings) : peers_(peers), settings_(settings)
{
}

std::span<const CExKestrinProtocol::Row> CExKestrinProtocol::Table()
{
    return kRows;
}

const CExKestrinProtocol::Row* CExKestrinProtocol::Route(uint8_t headCode, const uint8_t* frame, int size,
                                                         bool& subMissing)
{
    subMissing = false;
    if (!frame || size < 3)
        return nullptr;
    for (const Row& row : kRows)
    {
        if (row.head != headCode)
            continue;
        if (!row.hasSub)
            return &row;
        if (size < 4)
        {
            subMissing = true;
            return nullptr;
        }
        if (frame[3] >= row.subLo && frame[3] <= row.subHi)
            return &row;
    }
    return nullptr;
}

int CExKestrinProtocol::LoadGuildData()
{
    if (settings_.UseExKestrin.load() == 0 || settings_.KestrinOnlyMode.load() == 1)
        return 0;
    struct Step
    {
        CQuery* query;
        const char* failure;
    };
    const Step steps[] = {
        {&guildQuery_, "[ERROR] - EXKESTRIN CANNOT CONNECT TO MSSQL (GUILD)"},
        {&unionQuery_, "[ERROR] - EXKESTRIN CANNOT CONNECT TO MSSQL (UNION)"},
        {&guildMatchingQuery_, "[ERROR] - EXKESTRIN CANNOT CONNECT TO MSSQL (GUILD MATCHING)"},
        {&partyMatchingQuery_, "[ERROR] - EXKESTRIN CANNOT CONNECT TO MSSQL (PARTY MATCHING)"},
    };
    for (const Step& s : steps)
    {
        if (!s.query->Connect(settings_.VyrOnlineDB.c_str(), settings_.User.c_str(), settings_.Pass.c_str()))
        {
            gLog.LogAddColor(kRed, "%s", s.failure);
            return 0;
        }
    }
    gLog.LogAddColor(kGreen, "[SUCCESS] - EXKESTRIN CONNECT MSSQL SUCCESS");

    uint32_t start = GetTickCount();
    if (!registry_.LoadGuilds(settings_.VyrOnlineDB.c_str(), settings_.User.c_str(), settings_.Pass.c_str()))
        return 0;
    gLog.LogAdd("[VyrOnlineDB] GuildData Loaded in %d msec", static_cast<int>(GetTickCount() - start));

    friends_.Connect(settings_.VyrOnlineDB.c_str(), settings_.User.c_str(), settings_.Pass.c_str());
    gens_.Start(settings_.VyrOnlineDB.c_str(), settings_.User.c_str(), settings_.Pass.c_str());
    if (!partyMatching_.Start(settings_.VyrOnlineDB.c_str(), settings_.User.c_str(), settings_.Pass.c_str()))
        return 0;
    return 1;
}

void CExKestrinProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    if (!frame || size < 3)
        return;
    bool subMissing = false;
    const Row* row = Route(headCode, frame, size, subMissing);
    if (!row)
    {
        if (subMissing)
            KsRefuseShortFrame("CExKestrinProtocol::ProtocolCore", headCode, size, 4, slot, __FILE__, __LINE__);
        return;
    }
    if (!row->run)
    {
        if (!reported_[static_cast<size_t>(row - kRows)].exchange(true))
            gLog.LogAddColor(LOG_ORANGE,
                             "[Quorin] Head 0x%02X (%s) is not served by this build: frame of %d bytes from slot %d "
                             "dropped (logged once)",
                             headCode, row->name, size, slot);
        return;
    }
    if (headCode != kLogin && headCode != 0xA0 && RefuseUnlessWorldServer(slot, headCode))
        return;
    if (size < row->minSize)
    {
        KsRefuseShortFrame(row->name, headCode, size, row->minSize, slot, __FILE__, __LINE__);
        return;
    }
    (this->*(row->run))(slot, frame, size);
}

bool CExKestrinProtocol::HasStorageRegistration(int16_t code, const std::string& address)
{
    for (int s = 0; s < peers_.SlotCount(); ++s)
    {
        KsPeerInfo p = peers_.Peer(s);
        if (p.used && p.type == ST_KESTRIN && p.serverCode == code && p.address == address)
            return true;
    }
    return false;
}

bool CExKestrinProtocol::IsRegisteredWorldServer(int slot, int16_t code)
{
    if (settings_.UseKestrin.load() != 1)
        return peers_.ServerGroup(code) != -1;
    return code >= 0 && HasStorageRegistration(code, peers_.Peer(slot).address);
}

bool CExKestrinProtocol::RefuseUnlessWorldServer(int slot, uint8_t headCode)
{
    if (IsWorldServer(slot))
        return false;
    gLog.LogAddColor(kRed, "[Quorin] Head 0x%02X from slot %d dropped: the slot is no logged-in world server", headCode,
                     slot);
    return true;
}

void CExKestrinProtocol::SendLoginResult(int slot, uint8_t result)
{
    QuorinLoginResult answer{};
    answer.h.set(kLogin, sizeof answer);
    answer.result = result;
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CExKestrinProtocol::ExKestrinLogin");
}

void CExKestrinProtocol::FinishWorldServerLogin(int slot, int16_t code, bool registered)
{
    if (!registered)
    {
        // Only a registered world server may receive and push the group's relays. Closing
        // lets a world server whose registration came late log in again on its next retry.
        gLog.LogAddColor(kRed, "[Quorin] Valdor with ServerCode[%d] from %s is not registered on the storage "
                               "service: log-in refused",
                         code, peers_.Peer(slot).address.c_str());
        SendLoginResult(slot, 0);
        peers_.Close(slot);
        return;
    }
    CloseOlderWorldServers(slot, code);
    peers_.SetPeerKind(slot, QUORIN_PEER_WORLD_SERVER);
    peers_.SetServerCode(slot, code);
    registry_.ClearMemberListSent();
    gLog.LogAdd("[Quorin] Valdor with ServerCode[%d] connected.", code);
    SendLoginResult(slot, 1);
}

void CExKestrinProtocol::CloseOlderWorldServers(int slot, int16_t code)
{
    // The world server logs in again on a new connection: what is left of an older one would run after it.
    for (int s = 0; s < peers_.SlotCount(); ++s)
    {
        const KsPeerInfo older = peers_.Peer(s);
        if (s == slot || !IsWorldServer(s) || older.serverCode != code)
            continue;
        const bool open = peers_.RunFor(s, older.connection, [&] {
            peers_.SetPeerKind(s, 0);
            peers_.SetServerCode(s, -1);
            peers_.Close(s);
        });
        if (open)
            gLog.LogAddColor(kRed, "[Quorin] Valdor with ServerCode[%d] logs in again (slot %d, from %s): its older "
                                   "connection (slot %d, from %s) is closed, and nothing more of it runs",
                             code, slot, peers_.Peer(slot).address.c_str(), s, older.address.c_str());
    }
}

void CExKestrinProtocol::ExKestrinLogin(int slot, const uint8_t* frame, int size)
{
    QuorinLogin req{}; // a log-in without the key leaves the key's field zero
    std::memcpy(&req, frame, std::min<size_t>(static_cast<size_t>(size), sizeof req));
    uint8_t kind = req.peerKind;
    int16_t code = req.serverCode;
    if ((kind == 1 || kind == 2) && !LinkKeyMatches(req.linkKey, settings_.LinkKey))
    {
        if (kind == 1)
            gLog.LogAddColor(kRed, "[Quorin] Valdor with ServerCode[%d] from %s refused: the link key is missing or "
                                   "wrong",
                             code, peers_.Peer(slot).address.c_str());
        else
            gLog.LogAddColor(kRed, "[Murrow] Chat Server from %s refused: the link key is missing or wrong",
                             peers_.Peer(slot).address.c_str());
        SendLoginResult(slot, 0);
        return;
    }
    if (kind == 1)
    {
        std::lock_guard lock(pendingLock_);
        std::erase_if(pending_, [slot](const PendingLogin& p) { return p.slot == slot; });
        bool registered = IsRegisteredWorldServer(slot, code);
        // The world server registers on the storage link just before it logs in here, and the two
        // frames run on different queue threads: a log-in that comes first waits for the
        // registration, without holding up this queue.
        if (!registered && settings_.UseKestrin.load() == 1 && code >= 0 && registrationWaitMs_.load() > 0)
        {
            pending_.push_back({slot, peers_.Connection(slot), code, peers_.Peer(slot).address, GetTickCount()});
            return;
        }
        FinishWorldServerLogin(slot, code, registered);
        return;
    }
    if (kind == 2)
    {
        peers_.SetPeerKind(slot, QUORIN_PEER_CHAT_SERVER);
        gLog.LogAdd("[Murrow] Chat Server Connected");
    }
    SendLoginResult(slot, 1);
}

void CExKestrinProtocol::StorageServerRegistered(int16_t code, const std::string& address)
{
    std::lock_guard lock(pendingLock_);
    std::erase_if(pending_, [&](const PendingLogin& p) {
        if (p.code != code || p.address != address)
            return false;
        peers_.RunFor(p.slot, p.connection, [&] { FinishWorldServerLogin(p.slot, p.code, true); });
        return true;
    });
}

void CExKestrinProtocol::ExpirePendingLogins()
{
    std::lock_guard lock(pendingLock_);
    uint32_t now = GetTickCount();
    uint32_t wait = registrationWaitMs_.load();
    std::erase_if(pending_, [&](const PendingLogin& p) {
        if (now - p.since < wait)
            return false;
        peers_.RunFor(p.slot, p.connection, [&] { FinishWorldServerLogin(p.slot, p.code, false); });
        return true;
    });
}

int CExKestrinProtocol::PendingLoginCount()
{
    std::lock_guard lock(pendingLock_);
    return static_cast<int>(pending_.size());
}

void CExKestrinProtocol::GDCharCloseRecv(int, const uint8_t* frame, int size)
{
    QuorinCharClose req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string guild = KsText(req.guild);

    PartyMatchingMemberLeave(name);

    friends_.CharacterClose(name);
    if (req.noGuild == 1)
        return;
    if (registry_.SetMemberOffline(guild, name))
        gLog.LogAdd("[Quorin] member close: [%s]", name.c_str());
    SendToWorldServers(-1, frame, size, "CExKestrinProtocol::GDCharCloseRecv");
}

void CExKestrinProtocol::ConfirmSaves(int slot, const uint8_t* frame, int)
{
    // The service's frames run one after the other: what came before has run. Answered with its own size.
    QuorinSavesConfirm answer;
    std::memcpy(&answer, frame, sizeof answer);
    answer.h.set(0x0D, sizeof answer);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CExKestrinProtocol::ConfirmSaves");
}

void CExKestrinProtocol::Relay(int slot, const uint8_t* frame, int size, const char* caller)
{
    // Passed on as it came, so only the one layout the world servers read: anything else would be cut
    // wrongly there, or put their links out of step.
    if (frame[0] != 0xC1 || size != static_cast<int>(sizeof(QuorinGroupChat)))
    {
        gLog.LogAddColor(kRed, "[Quorin] Head 0x%02X from slot %d not relayed: a frame of type 0x%02X and %d bytes, "
                               "not C1 of %d",
                         frame[frame[0] == 0xC1 ? 2 : 3], slot, frame[0], size,
                         static_cast<int>(sizeof(QuorinGroupChat)));
        return;
    }
    SendToWorldServers(slot, frame, size, caller);
}

void CExKestrinProtocol::GDGuildServerGroupChattingSend(int slot, const uint8_t* frame, int size)
{
    Relay(slot, frame, size, "CExKestrinProtocol::GDGuildServerGroupChattingSend");
}

void CExKestrinProtocol::GDUnionServerGroupChattingSend(int slot, const uint8_t* frame, int size)
{
    Relay(slot, frame, size, "CExKestrinProtocol::GDUnionServerGroupChattingSend");
}

void CExKestrinProtocol::GDGensServerGroupChattingSend(int slot, const uint8_t* frame, int size)
{
    Relay(slot, frame, size, "CExKestrinProtocol::GDGensServerGroupChattingSend");
}

void CExKestrinProtocol::FriendListRecv(int slot, const uint8_t* frame, int size)
{
    friends_.FriendListSend(slot, frame, size);
    F::FriendListReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    int world = servers_.WorldServerOf(req.serverCode);
    GuildMatchingSendAcceptAndRejectInfo(name, req.index, req.serverCode, world);
    PartyMatchingMemberEnter(name, req.index, req.serverCode, world);
}
