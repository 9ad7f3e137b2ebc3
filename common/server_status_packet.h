#pragma once
// The status datagram a world server sends to the gateway once a second.
#include "common/packet_frame.h"

#include <cstdint>

constexpr uint8_t SERVER_STATUS_HEADCODE = 0x01;
// Load byte while the world server does not yet accept players.
constexpr uint8_t SERVER_STATUS_LOAD_CLOSED = 0x80;
// Flags byte: bit 0 attacks between players forbidden, bit 1 a further server condition.
constexpr uint8_t SERVER_STATUS_FLAG_NONPK = 0x01;
constexpr uint8_t SERVER_STATUS_FLAG_EXTRA = 0x02;

#pragma pack(push, 1)
struct ServerStatusPacket
{
    PBMSG_HEAD h;          // C1 0E 01
    uint8_t Reserved;      // not read by the gateway
    uint16_t ServerCode;   // the gateway reads it as signed
    uint8_t LoadPercent;   // users x 100 / maximum users, 0x80 while closed
    uint8_t Flags;
    uint16_t UserCount;
    uint16_t Reserved2;    // 0, not read by the gateway
    uint16_t MaxUserCount;
};
#pragma pack(pop)
static_assert(sizeof(ServerStatusPacket) == 14);
