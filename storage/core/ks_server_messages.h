#pragma once
// The registration of a world server on the storage service (head 0x00). Offsets count from the
// frame's first byte; integers are little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsServerMsg
{
constexpr uint8_t kServerLogin = 0x00;

#pragma pack(push, 1)
struct GDServerLogin // C1, 62
{
    PBMSG_HEAD h;
    uint8_t one;
    uint16_t port;       // the world server's client port (not used here)
    char name[50];       // the world server's name (not used here)
    uint16_t serverCode;
    uint8_t unused[4];
};
static_assert(sizeof(GDServerLogin) == 62);

struct DGServerLoginResult // C1, 8
{
    PBMSG_HEAD h;
    uint8_t result; // always 1
    uint32_t itemCount;
};
static_assert(sizeof(DGServerLoginResult) == 8);
#pragma pack(pop)
}
