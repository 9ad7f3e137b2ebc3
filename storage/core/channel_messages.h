#pragma once
// The relays between the channels of a server group in the storage service (KsChannelMsg): a whisper to
// another channel (C2), the group's server count and the disconnect order (C3), and the account's
// security code (FB). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsChannelMsg
{
constexpr uint8_t kWhisperHead = 0xC2;
constexpr uint8_t kGroupHead = 0xC3;

#pragma pack(push, 1)
// C2, both ways: the storage service writes the asking connection into the relay.
struct Whisper
{
    PBMSG_HEAD h;
    uint8_t pad3;
    uint16_t group;
    uint8_t pad6[2];
    int32_t originSlot;
    int32_t senderIndex;
    char targetName[10];
    char senderName[10];
    char text[88];
    int16_t trailing;
    uint8_t pad126[2];
};
static_assert(sizeof(Whisper) == 128);

// C3 00
struct GDServerCount
{
    PBMSG_HEAD2 h;
    uint16_t group;
};
static_assert(sizeof(GDServerCount) == 6);

// C3 01
struct DGServerCount
{
    PBMSG_HEAD2 h;
    int16_t count;
};
static_assert(sizeof(DGServerCount) == 6);

// C3 04, both ways.
struct Disconnect
{
    PBMSG_HEAD2 h;
    char account[11];
    uint8_t zero;
    uint16_t group;
};
static_assert(sizeof(Disconnect) == 18);

// FB
struct GDSecurityCode
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t pad13[3];
    int32_t code;
};
static_assert(sizeof(GDSecurityCode) == 20);
#pragma pack(pop)
}
