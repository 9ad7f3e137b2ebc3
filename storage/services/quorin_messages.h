#pragma once
// The messages of the extended storage service that this service reads itself: the log-in (00)
// and the character close (02), and the layout of the chat relays (50-52), which are forwarded
// untouched once they have it. Offsets count from the frame's first byte; integers are little-endian.
#include "common/link_key.h"
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace QuorinMsg
{
constexpr uint8_t kLogin = 0x00;
constexpr uint8_t kCharClose = 0x02;

#pragma pack(push, 1)
struct QuorinLogin // C1, 94 (the bytes read: peer kind, server code and link key)
{
    PBMSG_HEAD h;
    uint8_t peerKind; // 1 world server, 2 chat server
    uint16_t port;
    char name[50];
    int16_t serverCode;
    uint8_t unused[4];
    char linkKey[LINK_KEY_SIZE]; // the shared link key, zero-padded
};
static_assert(sizeof(QuorinLogin) == 94);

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

// The confirmation of a world server's saves (C1 14 0D): answered as it came once what the server sent before it
// ran; the ticket names what waits for it.
struct QuorinSavesConfirm
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t pad[3];
    uint32_t ticket;
};
static_assert(sizeof(QuorinSavesConfirm) == 20);

// A guild, union or faction chat line of one world server for the others (C1 6C 50 / 51 / 52), as the world
// servers send and read it.
struct QuorinGroupChat // C1, 108
{
    PBMSG_HEAD h;
    uint8_t zero;
    int32_t number; // guild, union or faction
    char name[10];
    char text[90];
};
static_assert(sizeof(QuorinGroupChat) == 108);
#pragma pack(pop)
}
