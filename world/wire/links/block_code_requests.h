#pragma once
// The block request to the storage service: an account (kind 1) or a character (any other kind) is
// marked as blocked. No answer is awaited.
#include "common/packet_frame.h"

#include <cstdint>

#pragma pack(push, 1)
struct SDHP_SET_BLOCK_CODE // C1 10 FA
{
    PBMSG_HEAD h;
    uint8_t Kind;
    uint8_t Value; // 1
    char Name[11]; // account or character name with its terminator
};
#pragma pack(pop)
static_assert(sizeof(SDHP_SET_BLOCK_CODE) == 16);

constexpr int BLOCK_KIND_CHARACTER = 0;
constexpr int BLOCK_KIND_ACCOUNT = 1;

SDHP_SET_BLOCK_CODE BuildSetBlockCode(int index, int kind);
void GDReqSetBlockCode(int index, int kind);
// The same request for a name that need not be online: value 1 blocks, 0 unblocks. An empty name is not sent.
SDHP_SET_BLOCK_CODE BuildSetBlockCodeByName(int kind, uint8_t value, const char* name);
void GDReqSetBlockCodeByName(int kind, uint8_t value, const char* name);
