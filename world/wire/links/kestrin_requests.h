#pragma once
// Requests of the world server to the storage service (KestrinStorageProtocol) that the links build: the
// server log-in that opens every storage connection and the character load request (the warehouse requests
// are in warehouse_requests.h).
#include "common/link_key.h"
#include "common/packet_frame.h"
#include "world/wire/links/warehouse_requests.h"

#include <cstdint>

namespace KsLinkMsg
{
constexpr uint8_t kServerLogin = 0x00;
constexpr uint8_t kCharacterInfo = 0x06;

#pragma pack(push, 1)
// The server log-in (C1 5E 00), also the first message on the extended storage link.
struct ServerLogin
{
    PBMSG_HEAD h;
    uint8_t one;         // 1
    uint16_t port;       // ValdorPort
    char serverName[50]; // zero-ended
    uint16_t serverCode;
    uint8_t unused[4];
    char linkKey[LINK_KEY_SIZE]; // LinkKey, zero-padded
};
static_assert(sizeof(ServerLogin) == 94);

// Its answer (C1 08 00) on the storage link and on the extended storage link.
struct ServerLoginResult
{
    PBMSG_HEAD h;
    uint8_t result; // 0 refused
    uint8_t rest[4];
};
static_assert(sizeof(ServerLoginResult) == 8);

// The character load request (C1 1C 06).
struct CharacterInfoRequest
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t accountEnd; // 0
    char name[10];
    uint8_t gap24[2];
    uint16_t index;
};
static_assert(sizeof(CharacterInfoRequest) == 28);

constexpr uint8_t kPlayerKiller = 0xFE;

// The player-kill record (C1 22 FE): the victim's and the killer's names, and the moment of the kill, which keys
// the stored record: a record the link sends again is stored once.
struct PlayerKillerRecord
{
    PBMSG_HEAD h;
    uint8_t unused;
    char victim[11]; // zero-ended
    char killer[11];
    int64_t killedAt; // seconds since 1970
};
static_assert(sizeof(PlayerKillerRecord) == 34);
constexpr uint8_t kPShopPriceDelete = 0xEC;
constexpr uint8_t kPShopPriceMove = 0xED;

// The personal-shop price record of an item that left the shop area (C1 20 EC) or moved inside it (C1 24 ED).
struct PShopPriceDelete
{
    PBMSG_HEAD h;
    char account[11]; // zero-ended
    char name[11];
    uint8_t padding[3];
    int32_t source;
};
static_assert(sizeof(PShopPriceDelete) == 32);

struct PShopPriceMove
{
    PBMSG_HEAD h;
    char account[11];
    char name[11];
    uint8_t padding[3];
    int32_t source;
    int32_t target;
};
static_assert(sizeof(PShopPriceMove) == 36);
#pragma pack(pop)
} // namespace KsLinkMsg

// The server log-in with this server's port, name and code.
KsLinkMsg::ServerLogin BuildServerLogin();
// Sends it on the storage link; the first message after every connect.
void KsServerLoginSend();
// Asks the storage service for a character of the account; answered by head 0x06.
void GDReqCharacterInfo(int index, const char* account, const char* name);
// Records that the killer killed the victim (both players).
void GDReqSavePlayerKill(int killerIndex, int victimIndex);
// Asks how many world servers this server's map-server group has (C1 06 C3 00 with the group, -1 without an
// entry); answered by C3 01.
void GDReqMapSrvGroupServerCount();
// Asks the storage service (C1 D7) to add the amount to the user's account balance of the coin kind (0 the shop
// coin, 1 goblin points).
void GDReqAddCoin(int index, uint8_t kind, float amount);
// Stores an expansion of the user (C1 DA): type 1 the inventory bands of the character, type 2 the account's
// warehouse extension.
void GDReqSetExpansion(int index, uint8_t type, uint8_t value);
// The shop-area price record of the user's item at the source position is dropped, or moves to the target.
void GDReqPShopPriceDelete(int index, int source);
void GDReqPShopPriceMove(int index, int source, int target);
