#pragma once
// A connection-slot table of the tests' own for the storage services: slots with their service
// type, code, group and address, a map-server table, and every frame sent, by slot.
#include "storage/core/ks_peers.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class FakePeers : public KsPeers
{
public:
    struct Sent
    {
        int slot;
        std::vector<uint8_t> bytes;
    };

    explicit FakePeers(int slots = 8) : peers_(static_cast<size_t>(slots)) {}

    // A used slot of the service type; returns the slot.
    int Add(int slot, int type, int16_t group = -1, int16_t code = -1, const char* address = "127.0.0.1")
    {
        KsPeerInfo& p = peers_.at(static_cast<size_t>(slot));
        p.used = true;
        p.type = type;
        p.serverGroup = group;
        p.serverCode = code;
        p.address = address;
        p.registered = true; // a connection of the storage service that registered
        return slot;
    }
    void SetGroupOf(int16_t code, int group) { groups_[code] = group; }

    int Send(int slot, const uint8_t* frame, int size, const char*) override
    {
        std::lock_guard lock(m_);
        sent_.push_back({slot, std::vector<uint8_t>(frame, frame + size)});
        return 1;
    }
    int SlotCount() override { return static_cast<int>(peers_.size()); }
    KsPeerInfo Peer(int slot) override
    {
        std::lock_guard lock(m_);
        if (slot < 0 || slot >= SlotCount())
            return KsPeerInfo{};
        KsPeerInfo info = peers_[static_cast<size_t>(slot)];
        info.connection = connections_[slot];
        return info;
    }
    void SetServerCode(int slot, int16_t code) override { At(slot).serverCode = code; }
    void SetServerGroup(int slot, int16_t group) override { At(slot).serverGroup = group; }
    void SetPeerKind(int slot, int kind) override { At(slot).peerKind = kind; }
    void SetRegistered(int slot) override { At(slot).registered = true; }
    void Close(int slot) override
    {
        std::lock_guard lock(m_);
        closed_.push_back(slot);
    }
    int ServerGroup(int16_t code) override
    {
        auto it = groups_.find(code);
        return it == groups_.end() ? -1 : it->second;
    }
    // The slot's connection closes and a new one takes the slot.
    void Reconnect(int slot)
    {
        std::lock_guard lock(m_);
        ++connections_[slot];
    }
    uint64_t Connection(int slot) override
    {
        std::lock_guard lock(m_);
        return connections_[slot];
    }
    bool RunFor(int slot, uint64_t connection, const std::function<void()>& body) override
    {
        if (Connection(slot) != connection)
            return false;
        body();
        return true;
    }

    std::vector<Sent> SentTo(int slot)
    {
        std::lock_guard lock(m_);
        std::vector<Sent> out;
        for (const Sent& s : sent_)
            if (s.slot == slot)
                out.push_back(s);
        return out;
    }
    std::vector<Sent> All()
    {
        std::lock_guard lock(m_);
        return sent_;
    }
    // The last frame sent with this head (byte 2 of C1, byte 3 of C2); empty when none.
    std::vector<uint8_t> Last(uint8_t head)
    {
        std::lock_guard lock(m_);
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
        {
            const auto& b = it->bytes;
            size_t at = !b.empty() && (b[0] == 0xC2 || b[0] == 0xC4) ? 3 : 2;
            if (b.size() > at && b[at] == head)
                return b;
        }
        return {};
    }
    void Clear()
    {
        std::lock_guard lock(m_);
        sent_.clear();
    }
    std::vector<int> Closed()
    {
        std::lock_guard lock(m_);
        return closed_;
    }
    KsPeerInfo& At(int slot) { return peers_.at(static_cast<size_t>(slot)); }

private:
    std::mutex m_;
    std::vector<KsPeerInfo> peers_;
    std::map<int16_t, int> groups_;
    std::vector<Sent> sent_;
    std::vector<int> closed_;
    std::map<int, uint64_t> connections_;
};
