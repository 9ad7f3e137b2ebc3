#pragma once
// The extended storage service (QuorinProtocol, service type 3): guilds, unions, gens, matching,
// friends and mail. This object owns the service's start-up, its dispatch table, the log-in of
// world servers and of the chat server, the character close and the three chat relays.
#include "storage/core/query.h"
#include "storage/services/friend_system.h"
#include "storage/services/gens_system.h"
#include "storage/services/guild_registry.h"
#include "storage/services/party_matching.h"
#include "storage/services/quorin_matching_messages.h"
#include "storage/services/quorin_friend_messages.h"
#include "storage/services/quorin_peers.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class KsPeers;
struct KsSettings;

class CExKestrinProtocol
{
public:
    using Handler = void (CExKestrinProtocol::*)(int slot, const uint8_t* frame, int size);

    struct Row
    {
        uint8_t head;
        bool hasSub; // sub code at byte 3
        uint8_t subLo;
        uint8_t subHi;
        const char* name;
        int minSize;
        Handler run; // null: not built yet (logged once, not answered)
    };

    // On the program's engine and settings.
    CExKestrinProtocol();
    CExKestrinProtocol(KsPeers& peers, const KsSettings& settings);
    CExKestrinProtocol(const CExKestrinProtocol&) = delete;
    CExKestrinProtocol& operator=(const CExKestrinProtocol&) = delete;

    // Start-up: connects the service's queries and loads the guilds; 0 when off or a step failed.
    int LoadGuildData();
    // The protocol handler of extended-service connections (the extended queue).
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);
    static std::span<const Row> Table();
    static const Row* Route(uint8_t headCode, const uint8_t* frame, int size, bool& subMissing);

    GensSystem_EDS& Gens() { return gens_; }
    CQuery& PartyMatchingQuery() { return partyMatchingQuery_; }
    // How long a world server's log-in waits for its registration on the storage service (0: it
    // is refused at once when the registration is not there).
    void SetRegistrationWaitMs(uint32_t ms) { registrationWaitMs_.store(ms); }
    // The storage service registered a world server: its waiting log-in here is answered (the
    // storage service's queue thread calls this).
    void StorageServerRegistered(int16_t code, const std::string& address);
    // Window timer: log-ins that waited longer than the wait are refused.
    void ExpirePendingLogins();
    int PendingLoginCount();

    void ExKestrinLogin(int slot, const uint8_t* frame, int size);
    void GDCharCloseRecv(int slot, const uint8_t* frame, int size);
    void ConfirmSaves(int slot, const uint8_t* frame, int size);
    void GDGuildServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    void GDUnionServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    void GDGensServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    // The party's member lists go out again to its members; empty: a list of no members to each.
    void SendPartyMatchingMemberList(const char* leaderName, bool empty = false);

    // Guild messages.
    void GDGuildCreateSend(int slot, const uint8_t* frame, int size);
    void GDGuildDestroyRecv(int slot, const uint8_t* frame, int size);
    void GDGuildMemberAdd(int slot, const uint8_t* frame, int size);
    void GDGuildMemberAddWithoutUserIndex(int slot, const uint8_t* frame, int size);
    void GDGuildMemberDel(int slot, const uint8_t* frame, int size);
    void GuildMemberInfoRecv(int slot, const uint8_t* frame, int size);
    void DGGuildScoreUpdate(int slot, const uint8_t* frame, int size);
    void GDGuildNoticeSave(int slot, const uint8_t* frame, int size);
    void GuildPeriodBuffRecv(int slot, const uint8_t* frame, int size);
    void GDGuildReqAssignStatus(int slot, const uint8_t* frame, int size);
    void GDGuildReqAssignType(int slot, const uint8_t* frame, int size);

    // The registry's stored operations.
    int UpdateGuildMemberStatus(std::string_view guild, std::string_view member, uint8_t status);
    int UpdateGuildType(std::string_view guild, uint8_t type);
    // True when the character has a row in GuildMember.
    bool IsMemberInAnyGuild(std::string_view member);
    // Message 36 to every world server, once per world-server log-in.
    void DGGuildMasterListSend(std::string_view guild);
    void GuildMasterListSend(std::string_view guild) { DGGuildMasterListSend(guild); }
    // Message 35's work: the member plays on the asking server from now on.
    void SendGuildMemberInfo(int slot, std::string_view member, int index);

    // Unions and rivals.
    void DGRelationShipAnsJoin(int slot, const uint8_t* frame, int size);
    void DGRelationShipAnsBreakOff(int slot, const uint8_t* frame, int size);
    void DGRelationShipAnsKickOutUnionMember(int slot, const uint8_t* frame, int size);
    void DGUnionListRecv(int slot, const uint8_t* frame, int size);
    // Non-zero: the guild takes part in the castle siege (also when the check cannot run).
    int CheckSiegeGuildList(std::string_view guild);
    int UnionJoin(int32_t request, int32_t target);
    int RivalJoin(int32_t request, int32_t target);
    int UnionLeave(int32_t member, int32_t master);
    int RivalBreak(int32_t a, int32_t b);
    // Message E7 of the guild's union master; slot -1: none besides the broadcast.
    void DGRelationShipListSend(int slot, int32_t number, int type, bool toAll);
    // Message E8 of the guild's union.
    void DGRelationShipNotificationSend(int32_t number, uint8_t code);
    void RivalRefresh(int32_t number);

    // Guild matching (head A3).
    void GDReqGuildMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqGuildMatchingListSearchWord(int slot, const uint8_t* frame, int size);
    void GDReqRegGuildMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqDelMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqJoinGuildMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqCancelJoinGuildMatching(int slot, const uint8_t* frame, int size);
    void GDReqAllowJoinGuildMatching(int slot, const uint8_t* frame, int size);
    void GDReqWaitGuildMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqGetWaitStateListGuildMatching(int slot, const uint8_t* frame, int size);
    // Guild matching's notices (for a master, and for a character entering).
    void SendUseGuildMatchingGuild(std::string_view master, int32_t guildNumber);
    void SendNotiGuildMatchingForGuildMaster(int32_t guildNumber);
    void GuildMatchingSendAcceptAndRejectInfo(std::string_view name, int index, int serverCode, int slot);

    // Party matching (head A4).
    void GDReqRegWantedPartyMember(int slot, const uint8_t* frame, int size);
    void GDReqGetPartyMatchingList(int slot, const uint8_t* frame, int size);
    void GDReqJoinMemberPartyMatching(int slot, const uint8_t* frame, int size);
    void GDReqJoinMemberStateList(int slot, const uint8_t* frame, int size);
    void GDReqJoinMemberStateListLeader(int slot, const uint8_t* frame, int size);
    void GDReqAcceptMemberJoin(int slot, const uint8_t* frame, int size);
    void GDReqCancelPartyMatching(int slot, const uint8_t* frame, int size);
    void GDReqDeletePartyUser(int slot, const uint8_t* frame, int size);
    void SendPartyMatchingMemberListRecv(int slot, const uint8_t* frame, int size);
    void GDSendChatMsgPartyMatching(int slot, const uint8_t* frame, int size);
    // A leader's party that takes applicants without his decision: the applicant joins at once.
    void AutoAddPartyMember(std::string_view leader, std::string_view applicant, int applicantIndex, int slot);
    // The empty member list to the one member of that name.
    void SendPartyMatchingOneList(const char* name);
    // A character entered (the friend list request) or left the game: his matching party learns it.
    void PartyMatchingMemberEnter(const std::string& name, int index, int serverCode, int slot);
    void PartyMatchingMemberLeave(const std::string& name);
    CPartyMatchingTable& PartyMatching() { return partyMatching_; }

    // Friends and mail, served by the friend system.
    void FriendListRecv(int slot, const uint8_t* frame, int size);
    void FriendStateRecv(int slot, const uint8_t* frame, int size) { friends_.FriendStateRecv(slot, frame, size); }
    void FriendAddRecv(int slot, const uint8_t* frame, int size) { friends_.FriendAddRequest(slot, frame, size); }
    void WaitFriendAddRecv(int slot, const uint8_t* frame, int size)
    {
        friends_.WaitFriendAddRequest(slot, frame, size);
    }
    void FriendDelRecv(int slot, const uint8_t* frame, int size) { friends_.FriendDelRequest(slot, frame, size); }
    void FriendMemoRecv(int slot, const uint8_t* frame, int size) { friends_.FriendMemoSend(slot, frame, size); }
    void MemoListRecv(int slot, const uint8_t* frame, int size) { friends_.MemoListRequest(slot, frame, size); }
    void MemoReadRecv(int slot, const uint8_t* frame, int size) { friends_.FriendMemoReadReq(slot, frame, size); }
    void MemoDelRecv(int slot, const uint8_t* frame, int size) { friends_.FriendMemoDelReq(slot, frame, size); }

    // Friend chat rooms.
    void FCHRoomCreateReq(int slot, const uint8_t* frame, int size);
    void ChatRoomCreateAnsRecv(int slot, const uint8_t* frame, int size);
    // The 66 answer from the chat server's answer (from: its slot) or the service's own (-1).
    void FriendChatRoomCreateAns(int from, const QuorinChatRoomMsg::ChatRoomCreateAns& ans);
    void FriendChatRoomInvitationReq(int slot, const uint8_t* frame, int size);

    void GensRecv(int slot, const uint8_t* frame, int size) { gens_.ProtocolCore(slot, frame, size); }

    KsGuildRegistry& Registry() { return registry_; }
    CFriendSystem& Friends() { return friends_; }

private:
    // A world server's log-in that came before its registration on the storage service.
    struct PendingLogin
    {
        int slot;
        uint64_t connection;
        int16_t code;
        std::string address;
        uint32_t since;
    };

    bool IsWorldServer(int slot) { return servers_.IsWorldServer(slot); }
    // Finds the storage service's registration of the code from the address.
    bool HasStorageRegistration(int16_t code, const std::string& address);
    // Answers a world server's log-in (pendingLock_ held); registered: the storage service knows it.
    void FinishWorldServerLogin(int slot, int16_t code, bool registered);
    // Closes every other logged-in world server connection of the code, before this one is served.
    void CloseOlderWorldServers(int slot, int16_t code);
    // The peer is the world server that registered this code on the storage service, from the
    // same address (or, with no storage service in this process, a code of the map-server table).
    bool IsRegisteredWorldServer(int slot, int16_t code);
    bool RefuseUnlessWorldServer(int slot, uint8_t headCode);
    // Sends to every world server connection but exceptSlot (-1: to all).
    void SendToWorldServers(int exceptSlot, const uint8_t* frame, int size, const char* caller)
    {
        servers_.SendToWorldServers(exceptSlot, frame, size, caller);
    }
    // The member add of 32 and 39; withIndex: 32.
    void GuildMemberAdd(int slot, const uint8_t* frame, bool withIndex);
    void UpdateGuildMatchingMemberCount(std::string_view guild);
    // Where a character in play is (friend lock held by the caller).
    struct MatchingPresence
    {
        int index = -1;
        int serverCode = -1;
        int slot = -1; // his world server's connection, -1 when none
    };
    bool PresentCharacter(std::string_view name, MatchingPresence& p);
    // Notice 09 with the state to a present applicant (friend lock held).
    void SendGuildMatchingNotice(std::string_view name, int state);
    void GuildMatchingListAnswer(int slot, int32_t index, int32_t page, const char* keyword);
    std::vector<std::string> GuildMatchingApplicants(int32_t guildNumber);
    void UpdatePartyMatchingMemberCount(std::string_view leader);
    std::vector<QuorinPartyMatchingMsg::ApplicantEntry> PartyMatchingApplicants(std::string_view leader);
    void DeletePartyMatchingApplication(std::string_view name);
    void SendPartyMatchingAccept(int slot, const QuorinPartyMatchingMsg::AcceptAns& ans, int recipient);
    void SendFixAddPartyMember(int slot, int leaderIndex, int memberIndex);
    // Message 06 of a withdrawn party to a member (value 0) or an applicant (value 1).
    void SendPartyMatchingWithdrawn(const MatchingPresence& p, uint8_t kind, int32_t value);
    // The world server connection of the friend's state, -1 when none; index: his object index.
    int FriendWorldServer(const std::string& name, int& index);
    // The guild number of a name; -1 when missing.
    int32_t DBGuildNumber(std::string_view guild);
    // Sends a relationship answer to the asker (flag 1) and, on result 1, to every other world
    // server (flag 0); after(code) runs after each of those sends (for its log line).
    void AnswerAndBroadcast(int slot, uint8_t* frame, int size, int flagAt, uint8_t result, const char* caller,
                            const std::function<void(int16_t)>& after);
    void SendLoginResult(int slot, uint8_t result);
    void Relay(int slot, const uint8_t* frame, int size, const char* caller);

    KsPeers& peers_;
    QuorinPeers servers_{peers_};
    const KsSettings& settings_;
    KsGuildRegistry registry_;
    GensSystem_EDS gens_{servers_, settings_};
    CFriendSystem friends_{servers_};
    CPartyMatchingTable partyMatching_;
    CQuery guildQuery_;
    CQuery unionQuery_;
    CQuery guildMatchingQuery_;
    CQuery partyMatchingQuery_;
    std::atomic<uint32_t> registrationWaitMs_{3000};
    std::mutex pendingLock_;
    std::vector<PendingLogin> pending_;
    std::array<std::atomic<bool>, 64> reported_{};
};

extern CExKestrinProtocol gExKestrinProtocol;
