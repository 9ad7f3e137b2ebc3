#pragma once
// The registration of a world server on the storage service (head 0x00). Offsets count from the
// frame's first byte; integers are little-endian.
#include "common/link_key.h"
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace KsServerMsg
{
constexpr uint8_t kServerLogin = 0x00;

#pragma pack(push, 1)
struct GDServerLogin // C1, 94
{
    PBMSG_HEAD h;
    uint8_t one;
    uint16_t port;       // the world server's client port (not used here)
    char name[50];       // the world server's name (not used here)
    uint16_t serverCode;
    uint8_t unused[4];
    char linkKey[LINK_KEY_SIZE]; // the shared link key, zero-padded
};
static_assert(sizeof(GDServerLogin) == 94);
// A registration of the older layout, without the key: refused as one with a wrong key.
constexpr int kKeylessServerLoginSize = offsetof(GDServerLogin, linkKey);

struct DGServerLoginResult // C1, 8
{
    PBMSG_HEAD h;
    uint8_t result; // 1 registered, 0 refused (the link key did not match)
    uint32_t itemCount;
};
static_assert(sizeof(DGServerLoginResult) == 8);
#pragma pack(pop)
}
