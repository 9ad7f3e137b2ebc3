#include "storage/core/ks_peers.h"

#include "common/map_server_table.h"
#include "storage/core/iocp_engine.h"

#include <cstring>

namespace
{
class EnginePeers : public KsPeers
{
public:
    int Send(int slot, const uint8_t* frame, int size, const char* caller) override
    {
        return KsDataSend(slot, frame, size, caller);
    }
    int SlotCount() override { return gKsEngine.SlotCount(); }
    KsPeerInfo Peer(int slot) override
    {
        KsPeerInfo info;
        if (!Valid(slot))
            return info;
        KsServerSlot& s = gKsEngine.Slot(slot);
        info.used = s.number.load() != -1;
        info.type = s.type.load();
        info.serverCode = s.serverCode.load();
        info.serverGroup = s.serverGroup.load();
        info.peerKind = s.peerKind.load();
        info.address.assign(s.address, strnlen(s.address, sizeof s.address));
        info.connection = s.connection.load();
        return info;
    }
    bool Registered(int slot) override { return gKsEngine.AskerRegistered(slot); }
    void SetRegistered(int slot) override { gKsEngine.SetRegistered(slot); }
    // A handler whose asking connection has gone leaves the slot's next connection as it is.
    void SetServerCode(int slot, int16_t code) override
    {
        if (Valid(slot) && gKsEngine.ReachesAsker(slot))
            gKsEngine.Slot(slot).serverCode.store(code);
    }
    void SetServerGroup(int slot, int16_t group) override
    {
        if (Valid(slot) && gKsEngine.ReachesAsker(slot))
            gKsEngine.Slot(slot).serverGroup.store(group);
    }
    void SetPeerKind(int slot, int kind) override
    {
        if (Valid(slot) && gKsEngine.ReachesAsker(slot))
            gKsEngine.Slot(slot).peerKind.store(kind);
    }
    void Close(int slot) override
    {
        if (Valid(slot))
            KsCloseClient(slot);
    }
    int ServerGroup(int16_t serverCode) override { return g_MapServerManager.GetServerGroup(serverCode); }
    uint64_t Connection(int slot) override { return gKsEngine.ConnectionOf(slot); }
    bool RunFor(int slot, uint64_t connection, const std::function<void()>& body) override
    {
        return gKsEngine.RunFor(slot, connection, body);
    }
    void AfterEveryQueue(int slot, std::function<void()> then) override
    {
        gKsEngine.AfterEveryStorageQueue(slot, std::move(then));
    }

private:
    static bool Valid(int slot) { return slot >= 0 && slot < gKsEngine.SlotCount(); }
};
}

KsPeers& KsEnginePeers()
{
    static EnginePeers peers;
    return peers;
}

int KsRelayToGroup(KsPeers& peers, int askingSlot, uint16_t group, const uint8_t* frame, int size,
                   const char* caller)
{
    int askingType = peers.Peer(askingSlot).type;
    int sent = 0;
    int count = peers.SlotCount();
    for (int slot = 0; slot < count; ++slot)
    {
        KsPeerInfo p = peers.Peer(slot);
        // Group -1 of an unlisted server travels as 0xFFFF.
        if (!p.used || p.type != askingType || static_cast<uint16_t>(p.serverGroup) != group)
            continue;
        peers.Send(slot, frame, size, caller);
        ++sent;
    }
    return sent;
}
