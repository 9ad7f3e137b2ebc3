#pragma once
// The extended service's view of the connection slots: which slots are logged-in world servers,
// which one is the chat server, and the sends to them. No server group is read here: a relay or a
// broadcast reaches every world server logged in to this service.
#include "storage/core/ks_peers.h"

#include <cstdint>

// Peer kinds a log-in writes into the slot.
constexpr int QUORIN_PEER_WORLD_SERVER = 3;
constexpr int QUORIN_PEER_CHAT_SERVER = 4;

class QuorinPeers
{
public:
    explicit QuorinPeers(KsPeers& peers) : peers_(peers) {}

    // A slot in use on the extended service that logged in as a world server.
    bool IsWorldServer(int slot);
    // The world server connection with this server code; -1 when none.
    int WorldServerOf(int serverCode);
    // The first slot in use on the extended service that logged in as the chat server; -1 when none.
    int ChatServer();
    bool IsChatServer(int slot) { return slot >= 0 && slot == ChatServer(); }
    int16_t ServerCode(int slot) { return peers_.Peer(slot).serverCode; }
    int Send(int slot, const void* frame, int size, const char* caller);
    // Every world server connection in slot order, but exceptSlot (-1: none left out): fn(slot, code).
    template <class Fn>
    void ForEachWorldServer(int exceptSlot, Fn fn)
    {
        int count = peers_.SlotCount();
        for (int s = 0; s < count; ++s)
            if (s != exceptSlot && IsWorldServer(s))
                fn(s, ServerCode(s));
    }
    int SendToWorldServers(int exceptSlot, const void* frame, int size, const char* caller);
    // One frame to every world server: byte flagAt is 1 in the copy for the asker and 0 in the
    // others; after(code) runs after each send (for its log line).
    template <class Fn>
    void Broadcast(int asker, uint8_t* frame, int size, int flagAt, const char* caller, Fn after)
    {
        ForEachWorldServer(-1, [&](int s, int16_t code) {
            frame[flagAt] = s == asker ? 1 : 0;
            Send(s, frame, size, caller);
            after(code);
        });
    }
    KsPeers& Slots() { return peers_; }

private:
    KsPeers& peers_;
};
