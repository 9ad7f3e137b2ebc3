#pragma once
// The messages of the extended storage service that this service reads itself: the log-in (00)
// and the character close (02). The chat relays (50-52) are forwarded untouched. Offsets count
// from the frame's first byte; integers are little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace QuorinMsg
{
constexpr uint8_t kLogin = 0x00;
constexpr uint8_t kCharClose = 0x02;

#pragma pack(push, 1)
struct QuorinLogin // C1, 62 (the bytes read: peer kind and server code)
{
    PBMSG_HEAD h;
    uint8_t peerKind; // 1 world server, 2 chat server
    uint16_t port;
    char name[50];
    int16_t serverCode;
    uint8_t unused[4];
};
static_assert(sizeof(QuorinLogin) == 62);

struct QuorinLoginResult // C1, 8
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t zero[4];
};
static_assert(sizeof(QuorinLoginResult) == 8);

struct QuorinCharClose // C1, 22
{
    PBMSG_HEAD h;
    char name[10];
    char guild[8];
    uint8_t noGuild;
};
static_assert(sizeof(QuorinCharClose) == 22);
#pragma pack(pop)
}
