#include "storage/services/quorin_peers.h"

#include "storage/core/iocp_engine.h"

bool QuorinPeers::IsWorldServer(int slot)
{
    KsPeerInfo p = peers_.Peer(slot);
    return p.used && p.type == ST_EXKESTRIN && p.peerKind == QUORIN_PEER_WORLD_SERVER;
}

int QuorinPeers::WorldServerOf(int serverCode)
{
    int count = peers_.SlotCount();
    for (int s = 0; s < count; ++s)
        if (IsWorldServer(s) && ServerCode(s) == serverCode)
            return s;
    return -1;
}

int QuorinPeers::ChatServer()
{
    int count = peers_.SlotCount();
    for (int s = 0; s < count; ++s)
    {
        KsPeerInfo p = peers_.Peer(s);
        if (p.used && p.type == ST_EXKESTRIN && p.peerKind == QUORIN_PEER_CHAT_SERVER)
            return s;
    }
    return -1;
}

int QuorinPeers::Send(int slot, const void* frame, int size, const char* caller)
{
    return peers_.Send(slot, static_cast<const uint8_t*>(frame), size, caller);
}

int QuorinPeers::SendToWorldServers(int exceptSlot, const void* frame, int size, const char* caller)
{
    int sent = 0;
    ForEachWorldServer(exceptSlot, [&](int s, int16_t) {
        Send(s, frame, size, caller);
        ++sent;
    });
    return sent;
}
