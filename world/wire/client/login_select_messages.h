#pragma once
// The client's log-in, log-out and character messages (heads F1 and F3, B1 01) as they arrive, and the
// storage requests of character creation and deletion that the handlers send on.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace ClientLoginMsg
{
constexpr size_t kAccountSize = 10;
constexpr size_t kPasswordSize = 20;
constexpr size_t kMachineIdSize = 24;
constexpr size_t kVersionSize = 5;
constexpr size_t kSerialSize = 16;
constexpr size_t kNameSize = 10;
constexpr size_t kDeleteCodeSize = 20;

#pragma pack(push, 1)
// C3 F1 01, the account log-in.
struct LoginRequest
{
    PBMSG_HEAD2 h;
    char account[kAccountSize];   // scrambled
    char password[kPasswordSize]; // passed on as received
    char machineId[kMachineIdSize];
    uint8_t gap58[76];
    uint32_t clientTick;
    char version[kVersionSize];
    char serial[kSerialSize];
};
static_assert(sizeof(LoginRequest) == 159);
static_assert(offsetof(LoginRequest, clientTick) == 134 && offsetof(LoginRequest, serial) == 143);

// C3 F1 02: 0 quit, 1 back to the character list, 2 back to the server list.
struct LogoutRequest
{
    PBMSG_HEAD2 h;
    uint8_t kind;
};
static_assert(sizeof(LogoutRequest) == 5);

// C3 F1 03, the client hack check.
struct HackCheck
{
    PBMSG_HEAD2 h;
    uint8_t code;
    uint8_t value;
};
static_assert(sizeof(HackCheck) == 6);

// C1 F3 01, the character creation.
struct CharacterCreate
{
    PBMSG_HEAD2 h;
    char name[kNameSize];
    uint8_t classByte; // class in the high four bits
};
static_assert(sizeof(CharacterCreate) == 15);

// C1 F3 02, the character deletion.
struct CharacterDelete
{
    PBMSG_HEAD2 h;
    char name[kNameSize];
    char code[kDeleteCodeSize];
};
static_assert(sizeof(CharacterDelete) == 34);

// C1 F3 03, the character selection; the slot byte is read only on a battlefield world.
struct CharacterSelect
{
    PBMSG_HEAD2 h;
    char name[kNameSize];
};
static_assert(sizeof(CharacterSelect) == 14);
constexpr size_t kSelectSlotOffset = 14;

// C3 B1 01, the authentication of a client that arrives by a map-server move.
struct MapServerAuth
{
    PBMSG_HEAD2 h;
    char account[kAccountSize]; // scrambled
    uint8_t gap14[2];
    uint8_t clientValue[8];
    uint32_t codes[5];
    uint32_t value;
};
static_assert(sizeof(MapServerAuth) == 48);

// C1 05 F1 01 (log-in result), C1 05 F3 02 (deletion result), C1 05 B1 01 (move authentication result).
struct ResultMessage
{
    PBMSG_HEAD2 h;
    uint8_t result;
};
static_assert(sizeof(ResultMessage) == 5);

// C1 2C F3 01, the creation result; the equipment block is sent only with result 1.
struct CreateResult
{
    PBMSG_HEAD2 h;
    uint8_t result;
    char name[kNameSize];
    uint8_t slot;
    uint16_t level;
    uint8_t classByte;
    uint8_t equipment[24];
    uint8_t tail;
};
static_assert(sizeof(CreateResult) == 44);

// The storage request of a character creation (C1 28 04).
struct StorageCreateRequest
{
    PBMSG_HEAD h;
    uint8_t gap3[9];
    uint16_t index;
    char account[kAccountSize];
    uint8_t accountEnd;
    char name[kNameSize];
    uint8_t nameEnd;
    uint8_t classByte;
    uint8_t tail[3];
};
static_assert(sizeof(StorageCreateRequest) == 40);
static_assert(offsetof(StorageCreateRequest, account) == 14 && offsetof(StorageCreateRequest, classByte) == 36);

// The storage request of a character deletion (C1 26 05).
struct StorageDeleteRequest
{
    PBMSG_HEAD h;
    uint8_t gap3;
    uint16_t index;
    char account[kAccountSize];
    uint8_t accountEnd;
    char name[kNameSize];
    uint8_t nameEnd;
    uint8_t tail[10];
};
static_assert(sizeof(StorageDeleteRequest) == 38);
static_assert(offsetof(StorageDeleteRequest, name) == 17 && offsetof(StorageDeleteRequest, nameEnd) == 27);
#pragma pack(pop)
} // namespace ClientLoginMsg
