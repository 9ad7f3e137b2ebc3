#pragma once
// The extended storage service (QuorinProtocol, service type 3): guilds, unions, gens, matching,
// friends and mail. This object owns the service's start-up, its dispatch table, the log-in of
// world servers and of the chat server, the character close and the three chat relays.
#include "storage/core/query.h"
#include "storage/services/friend_system.h"
#include "storage/services/gens_system.h"
#include "storage/services/guild_registry.h"
#include "storage/services/party_matching.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class KsPeers;
struct KsSettings;

// Peer kinds a log-in writes into the slot.
constexpr int QUORIN_PEER_WORLD_SERVER = 3;
constexpr int QUORIN_PEER_CHAT_SERVER = 4;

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
    void GDGuildServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    void GDUnionServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    void GDGensServerGroupChattingSend(int slot, const uint8_t* frame, int size);
    // The party's member lists go out again to its members.
    void SendPartyMatchingMemberList(const char* leaderName);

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

    bool IsWorldServer(int slot);
    // Finds the storage service's registration of the code from the address.
    bool HasStorageRegistration(int16_t code, const std::string& address);
    // Answers a world server's log-in (pendingLock_ held); registered: the storage service knows it.
    void FinishWorldServerLogin(int slot, int16_t code, bool registered);
    // The peer is the world server that registered this code on the storage service, from the
    // same address (or, with no storage service in this process, a code of the map-server table).
    bool IsRegisteredWorldServer(int slot, int16_t code);
    bool RefuseUnlessWorldServer(int slot, uint8_t headCode);
    // Sends to every world server connection but exceptSlot (-1: to all).
    void SendToWorldServers(int exceptSlot, const uint8_t* frame, int size, const char* caller);
    void SendLoginResult(int slot, uint8_t result);
    void Relay(int slot, const uint8_t* frame, int size, const char* caller);

    KsPeers& peers_;
    const KsSettings& settings_;
    KsGuildRegistry registry_;
    GensSystem_EDS gens_;
    CFriendSystem friends_;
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
