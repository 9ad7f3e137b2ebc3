#pragma once
// The friend and mail messages of the extended storage service. Offsets count from the frame's
// first byte; integers are little-endian; bytes that no field covers are zero.
#include "common/packet_frame.h"

#include <cstdint>

namespace QuorinFriendMsg
{
constexpr uint8_t kList = 0x60;
constexpr uint8_t kWaiting = 0x61;
constexpr uint8_t kState = 0x62;
constexpr uint8_t kAdd = 0x63;
constexpr uint8_t kWaitAnswer = 0x64;
constexpr uint8_t kDelete = 0x65;
constexpr uint8_t kMemoSend = 0x70;
constexpr uint8_t kMemoList = 0x71;
constexpr uint8_t kMemoRead = 0x72;
constexpr uint8_t kMemoDelete = 0x73;

constexpr int kMaxMemoText = 1000;
constexpr int kMemoPhotoSize = 18;
constexpr int kShortPhotoSize = 13;

#pragma pack(push, 1)
struct FriendListReq // C1, 17
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    uint8_t serverCode;
};
static_assert(sizeof(FriendListReq) == 17);

struct FriendStateReq // C1, 17
{
    PBMSG_HEAD h;
    uint8_t zero3[3];
    char name[10];
    uint8_t state;
};
static_assert(sizeof(FriendStateReq) == 17);

struct FriendReq // C1, 26 (63, 64 and 65)
{
    PBMSG_HEAD h;
    uint8_t answer; // 64: 1 accept, 0 refuse
    uint16_t index;
    char name[10];
    char friendName[10];
};
static_assert(sizeof(FriendReq) == 26);

struct FriendListHead // C2, 20 + 11 x n
{
    PWMSG_HEAD h;
    uint16_t index;
    char name[10];
    uint8_t count;
    uint8_t memoTotal;
    uint8_t serverCode;
    uint8_t zero19;
};
static_assert(sizeof(FriendListHead) == 20);

struct FriendListEntry // 11
{
    char name[10];
    uint8_t state;
};
static_assert(sizeof(FriendListEntry) == 11);

struct WaitFriendSend // C1, 26
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    char waitingName[10];
};
static_assert(sizeof(WaitFriendSend) == 26);

struct FriendStateSend // C1, 28
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    char friendName[10];
    uint8_t state;
    uint8_t zero27;
};
static_assert(sizeof(FriendStateSend) == 28);

struct FriendResultAns // C1, 28 (63, 64 and 65)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint8_t result;
    char name[10];
    char friendName[10];
    uint8_t state;
};
static_assert(sizeof(FriendResultAns) == 28);

struct MemoSendReq // C1, 86 + text size
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint8_t zero6[2];
    uint32_t echo;
    char name[10];
    char toName[10];
    char subject[32];
    uint8_t dir;
    uint8_t act;
    int16_t textSize;
    uint8_t photo[kMemoPhotoSize];
};
static_assert(sizeof(MemoSendReq) == 86);

struct MemoSendAns // C1, 24
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    uint8_t result;
    uint8_t zero17[3];
    uint32_t echo;
};
static_assert(sizeof(MemoSendAns) == 24);

struct MemoHeader // 86
{
    uint16_t memoIndex;
    char sendName[10];
    char recvName[10];
    char date[30];
    char subject[32];
    uint8_t read;
    uint8_t zero85;
};
static_assert(sizeof(MemoHeader) == 86);

struct MemoListReq // C1, 16
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
};
static_assert(sizeof(MemoListReq) == 16);

struct MemoHeaderFrame // C2, 92
{
    PWMSG_HEAD h;
    uint16_t index;
    MemoHeader memo;
};
static_assert(sizeof(MemoHeaderFrame) == 92);

struct MemoReq // C1, 18 (72 and 73)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint16_t memoIndex;
    char name[10];
};
static_assert(sizeof(MemoReq) == 18);

struct MemoReadHead // C2, 20, then the photo, Dir, Act and the text
{
    PWMSG_HEAD h;
    uint16_t index;
    char name[10];
    uint16_t memoIndex;
    int16_t textSize;
};
static_assert(sizeof(MemoReadHead) == 20);

struct MemoDelAns // C1, 18
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t memoIndex;
    uint16_t index;
    char name[10];
};
static_assert(sizeof(MemoDelAns) == 18);
#pragma pack(pop)
} // namespace QuorinFriendMsg

// Friend chat rooms, kept by the outside chat server.
namespace QuorinChatRoomMsg
{
constexpr uint8_t kRoomCreate = 0x66;
constexpr uint8_t kInvitation = 0x74;
constexpr uint8_t kChatRoomCreate = 0xA0;
constexpr uint8_t kChatInvitation = 0xA1;

#pragma pack(push, 1)
struct RoomCreateReq // C1, 26 (66)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    char friendName[10];
};
static_assert(sizeof(RoomCreateReq) == 26);

struct InvitationReq // C1, 32 (74)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    char name[10];
    char friendName[10];
    uint16_t room;
    int32_t ticket;
};
static_assert(sizeof(InvitationReq) == 32);

struct ChatRoomCreateReq // C1, 32 (A0 to the chat server)
{
    PBMSG_HEAD h;
    char name[10];
    char friendName[10];
    uint8_t one;
    uint16_t index;
    uint16_t world;
    int16_t friendIndex;
    uint16_t friendWorld;
};
static_assert(sizeof(ChatRoomCreateReq) == 32);

struct ChatRoomCreateAns // C1, 41 (A0 from the chat server)
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t room;
    char name[10];
    char friendName[10];
    uint16_t index;
    int32_t world;
    int32_t ticket;
    uint8_t zero36[4];
    uint8_t type;
};
static_assert(sizeof(ChatRoomCreateAns) == 41);

struct ChatInvitationReq // C1, 22 (A1 to the chat server)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t room;
    char friendName[10];
    int16_t friendIndex;
    uint16_t friendWorld;
    uint8_t one;
    uint8_t zero21;
};
static_assert(sizeof(ChatInvitationReq) == 22);

struct RoomCreateAns // C1, 52 (66 to a world server)
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t index;
    char name[10];
    char friendName[10];
    char address[15];
    uint8_t zero41;
    uint16_t room;
    int32_t ticket;
    uint8_t type;
    uint8_t zero49[3];
};
static_assert(sizeof(RoomCreateAns) == 52);

struct InvitationAns // C1, 20 (74 to a world server)
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t index;
    char name[10];
    int32_t ticket;
};
static_assert(sizeof(InvitationAns) == 20);
#pragma pack(pop)
} // namespace QuorinChatRoomMsg
