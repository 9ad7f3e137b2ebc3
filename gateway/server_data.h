#pragma once
// The world servers of the group: loaded from "ServerList.xml", kept alive by their status
// datagrams, forgotten by the once-a-second sweep when they fall silent.
#include "common/server_status_packet.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

constexpr int MAX_SERVER_LIST = 100;
// A server silent this long leaves the list.
constexpr uint32_t SERVER_SILENCE_MS = 5000;

struct TvServerEntry
{
    char Name[50];
    char IP[16];
    uint16_t Port;
    uint16_t Code;
    uint8_t Visible;
    uint16_t UserCount;
    uint16_t MaxUserCount;
    uint16_t LoadPercent;
    uint32_t StatusTime; // tick of the last datagram, 0 when none or swept
    uint8_t Flags;
    uint8_t Listed; // 1 once loaded from a server list: an entry never loaded stands for no server
};

enum class TvStatusResult
{
    Applied,
    UnknownCode,
    SenderRefused,
};

class CServerData
{
public:
    using Table = std::array<TvServerEntry, MAX_SERVER_LIST>;

    CServerData();
    virtual ~CServerData();

    // False when the file does not parse; the table then stays as it was.
    bool Load(const char* path);
    void CheckSilentServers();
    // Applies one status record to every listed entry of its code, when it comes from the address
    // listed for that code.
    TvStatusResult ApplyStatus(const ServerStatusPacket& status, const char* sender);

    // Copies for the readers: the UDP thread and the sweep write while clients read.
    Table Snapshot() const;
    // The first listed entry of the code, whatever its visibility and status.
    bool FindByCode(uint16_t code, TvServerEntry& out) const;
    // Listed entries with a status (the datagram came and the sweep has not cleared it).
    int CountAlive() const;

private:
    mutable std::mutex lock_;
    Table entries_{};
};

extern CServerData gServerData;

// The status callback's work for one frame of head code 0x01.
void TvServerStatusUpdate(const uint8_t* frame, int size, const char* sender);
