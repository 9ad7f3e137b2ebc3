#pragma once
// The messages between a game client and the gateway.
#include "common/packet_frame.h"

#include <cstdint>

constexpr uint8_t TV_HEAD_HELLO = 0x00;
constexpr uint8_t TV_HEAD_VERSION_OK = 0x02;
constexpr uint8_t TV_HEAD_VERSION = 0x05; // check from the client, update answer from the gateway
constexpr uint8_t TV_HEAD_SERVER = 0xF4;
constexpr uint8_t TV_SUB_SERVER_ADDRESS = 0x03;
constexpr uint8_t TV_SUB_SERVER_LIST = 0x06;

#pragma pack(push, 1)
// Client -> gateway.
struct PMSG_VERSION_CHECK
{
    PBMSG_HEAD h; // C1 xx 05
    int8_t Version[3];
};
static_assert(sizeof(PMSG_VERSION_CHECK) == 6);

struct PMSG_SERVER_ADDRESS_REQ
{
    PBMSG_HEAD2 h; // C1 xx F4 03
    uint16_t ServerCode;
};
static_assert(sizeof(PMSG_SERVER_ADDRESS_REQ) == 6);

// Gateway -> client.
struct PMSG_HELLO
{
    PBMSG_HEAD h; // C1 04 00
    uint8_t Result;
};
static_assert(sizeof(PMSG_HELLO) == 4);

struct PMSG_VERSION_OK
{
    PBMSG_HEAD h; // C1 04 02
    uint8_t Result;
};
static_assert(sizeof(PMSG_VERSION_OK) == 4);

struct PMSG_UPDATE_ANSWER
{
    PBMSG_HEAD h; // C1 A8 05
    uint8_t Version[3];
    char HostURL[100];    // scrambled
    uint16_t FTPPort;
    char FTPLogin[20];    // scrambled
    char FTPPasswd[20];   // scrambled
    char VersionFile[20]; // scrambled
};
static_assert(sizeof(PMSG_UPDATE_ANSWER) == 168);

struct PMSG_SERVER_ADDRESS
{
    PBMSG_HEAD2 h; // C1 16 F4 03
    char IP[16];
    uint16_t Port;
};
static_assert(sizeof(PMSG_SERVER_ADDRESS) == 22);

struct PMSG_SERVER_LIST_HEAD
{
    PWMSG_HEAD2 h; // C2 size F4 06
    uint8_t CountH; // big-endian
    uint8_t CountL;
};
static_assert(sizeof(PMSG_SERVER_LIST_HEAD) == 7);

struct PMSG_SERVER_LIST_ENTRY
{
    uint16_t ServerCode;
    uint8_t LoadPercent;
    uint8_t Flags;
};
static_assert(sizeof(PMSG_SERVER_LIST_ENTRY) == 4);
#pragma pack(pop)
