#pragma once
// The messages of PellamProtocol, the TCP protocol between a world server (GJ: world server to
// login service) and the login service (JG: back). C1 frames without sub codes or cipher,
// little-endian integers, texts in fixed fields padded with 0 (a 10-byte account may fill its
// field without a terminator). Unlisted bytes are 0 in what we send.
#include "common/link_key.h"
#include "common/packet_frame.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace PellamLoginMsg
{
constexpr size_t kAccountSize = 10;
constexpr size_t kPasswordSize = 20;
constexpr size_t kNameSize = 10;
constexpr size_t kServerNameSize = 50;
constexpr size_t kMachineIdSize = 100;
constexpr size_t kIpSize = 16;
constexpr size_t kNoticeSize = 60;
constexpr size_t kMailSubjectSize = 32;
constexpr int kMailTextMax = 1000;

// Head codes.
constexpr uint8_t kServerLogin = 0x00;
constexpr uint8_t kAccountRequest = 0x01;
constexpr uint8_t kLoginFail = 0x02;
constexpr uint8_t kBlockAccount = 0x04;
constexpr uint8_t kUserClose = 0x05;
constexpr uint8_t kVipState = 0x06;
constexpr uint8_t kUserKill = 0x07;
constexpr uint8_t kOtherJoin = 0x08;
constexpr uint8_t kUserBlocked = 0x09;
constexpr uint8_t kRemoteClose = 0x20;
constexpr uint8_t kLoveHeart = 0x30;
constexpr uint8_t kLoveHeartSecond = 0x31;
constexpr uint8_t kNoticeAll = 0x40;
constexpr uint8_t kNoticeUser = 0x41;
constexpr uint8_t kDragonToggle = 0x60;
constexpr uint8_t kDragonSwitch = 0x61;
constexpr uint8_t kEventControl = 0x62;
constexpr uint8_t kMailRelay = 0x63;
constexpr uint8_t kMapSvrMove = 0x7A;
constexpr uint8_t kMapSvrAuth = 0x7B;
constexpr uint8_t kMapSvrMoveCancel = 0x7D;
constexpr uint8_t kUserCounts = 0x7C;
constexpr uint8_t kOffTrade = 0x80;
constexpr uint8_t kVipAdd = 0xD3;
constexpr uint8_t kDisconnectAccount = 0xFE;
constexpr uint8_t kServerClosed = 0xFF; // never on the wire: the engine's close notice

// Results of the account answer (JG 0x01).
constexpr uint8_t kLoginWrongPassword = 0;
constexpr uint8_t kLoginAccepted = 1;
constexpr uint8_t kLoginNoAccount = 2;
constexpr uint8_t kLoginConnected = 3;
constexpr uint8_t kLoginLimit = 4;
constexpr uint8_t kLoginBlocked = 5;
// The client's result for too many log-in attempts: a try refused unchecked after wrong passwords.
constexpr uint8_t kLoginTooManyTries = 8;
constexpr uint8_t kLoginBlocked65 = 14;
constexpr uint8_t kLoginBlocked70 = 15;
constexpr uint8_t kLoginBlocked73 = 17;
constexpr uint8_t kLoginVipRequired = 64;

// Results of the map-server move answer (JG 0x7A).
constexpr int32_t kMoveGranted = 0;
constexpr int32_t kMoveNotOnline = 1;
constexpr int32_t kMoveNoServer = 2;
constexpr int32_t kMoveLimit = 3;
constexpr int32_t kMovePending = 4;

// Results of the map-server authentication answer (JG 0x7B).
constexpr int32_t kAuthAdmitted = 0;
constexpr int32_t kAuthNotOnline = 1;
constexpr int32_t kAuthCodesDiffer = 2;
constexpr int32_t kAuthWrongServer = 3;
constexpr int32_t kAuthNoMove = 4;

// VIP kinds of JG 0x06.
constexpr uint8_t kVipMinutes = 3;
constexpr uint8_t kVipDate = 4;
constexpr uint8_t kVipNone = 5;

#pragma pack(push, 1)
// GJ 0x00 server registration.
struct GJServerLogin
{
    PBMSG_HEAD h;
    uint8_t one; // 1, not read
    uint16_t port;
    char serverName[kServerNameSize];
    uint16_t serverCode;
    uint8_t vipLevel;
    uint8_t gap59;
    uint16_t machineIdLimit;
    char linkKey[LINK_KEY_SIZE]; // the shared link key, zero-padded
};
static_assert(sizeof(GJServerLogin) == 94);
static_assert(offsetof(GJServerLogin, serverCode) == 56 && offsetof(GJServerLogin, machineIdLimit) == 60);
// A registration of the older layout, without the key: refused as one with a wrong key.
constexpr int kKeylessServerLoginSize = offsetof(GJServerLogin, linkKey);

// JG 0x00 registration result.
struct JGServerLoginResult
{
    PBMSG_HEAD h;
    uint8_t result; // 1 registered, 0 refused
    uint8_t zero[4];
};
static_assert(sizeof(JGServerLoginResult) == 8);

// GJ 0x01 account request: account and password scrambled as the game client sent them.
struct GJAccountRequest
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    char password[kPasswordSize];
    uint8_t gap33;
    uint16_t index;
    char machineId[kMachineIdSize];
    char ip[kIpSize];
    uint8_t tail[2];
};
static_assert(sizeof(GJAccountRequest) == 154);
static_assert(offsetof(GJAccountRequest, index) == 34 && offsetof(GJAccountRequest, machineId) == 36 &&
              offsetof(GJAccountRequest, ip) == 136);

// JG 0x01 account answer.
struct JGAccountAnswer
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t index;
    char account[kAccountSize];
    int32_t userNumber;
    int32_t dbNumber;
    char password[kPasswordSize];
};
static_assert(sizeof(JGAccountAnswer) == 44);
static_assert(offsetof(JGAccountAnswer, userNumber) == 16 && offsetof(JGAccountAnswer, password) == 24);

// GJ 0x02 failed entry.
struct GJLoginFail
{
    PBMSG_HEAD h;
    uint8_t gap3;
    uint16_t index;
    char account[kAccountSize + 1];
    uint8_t gap17[3];
    int32_t userNumber;
    int32_t dbNumber;
};
static_assert(sizeof(GJLoginFail) == 28);
static_assert(offsetof(GJLoginFail, account) == 6 && offsetof(GJLoginFail, userNumber) == 20);

// GJ 0x04 block account.
struct GJBlockAccount
{
    PBMSG_HEAD h;
    uint8_t gap3[3];
    char account[kAccountSize];
};
static_assert(sizeof(GJBlockAccount) == 16);

// GJ 0x05 user close.
struct GJUserClose
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    char lastCharacter[kNameSize];
    uint8_t gap23;
    uint16_t value24; // two object values the login service does not read
    uint8_t value26;
    uint8_t gap27;
};
static_assert(sizeof(GJUserClose) == 28);
static_assert(offsetof(GJUserClose, value24) == 24 && offsetof(GJUserClose, value26) == 26);

// GJ 0x06 VIP state request.
struct GJVipStateRequest
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    uint8_t gap13;
    uint16_t index;
};
static_assert(sizeof(GJVipStateRequest) == 16);

// JG 0x06 VIP state.
struct JGVipState
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    uint8_t gap13;
    uint16_t index;
    uint8_t zero16;
    uint8_t kind; // kVipMinutes, kVipDate, kVipNone
    char year[4];
    char month[2];
    char day[2];
    uint8_t gap26[6];
    int32_t minutes;
    uint8_t vipType;
    uint8_t tail[3];
};
static_assert(sizeof(JGVipState) == 40);
static_assert(offsetof(JGVipState, kind) == 17 && offsetof(JGVipState, minutes) == 32 &&
              offsetof(JGVipState, vipType) == 36);

// JG 0x07 disconnect account, to the world server that holds it.
struct JGUserKill
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    uint8_t gap13;
    uint16_t index;
    uint8_t mode; // 1 at once, 0 with a message
    uint8_t tail;
};
static_assert(sizeof(JGUserKill) == 18);

// JG 0x08 another log-in on the account.
struct JGOtherJoin
{
    PBMSG_HEAD h;
    char account[kAccountSize];
};
static_assert(sizeof(JGOtherJoin) == 13);

// JG 0x09 account blocked notice.
struct JGUserBlocked
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    uint8_t gap13;
    uint16_t index;
};
static_assert(sizeof(JGUserBlocked) == 16);

// JG 0x20 remote close order: a guard tag the world server compares before it obeys.
struct JGRemoteClose
{
    PBMSG_HEAD h;
    char tag[3];
};
static_assert(sizeof(JGRemoteClose) == 6);
constexpr char kRemoteCloseTag[3] = {'K', 'R', 'C'};

// GJ 0x30 love heart.
struct GJLoveHeart
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    char name[kNameSize];
};
static_assert(sizeof(GJLoveHeart) == 23);

// JG 0x30 love heart result.
struct JGLoveHeartResult
{
    PBMSG_HEAD h;
    uint8_t kind; // 0 counted, 1 won
    char name[kNameSize];
    uint8_t gap14[2];
    int32_t number;
};
static_assert(sizeof(JGLoveHeartResult) == 20);

// GJ 0x31 second love-heart counter.
struct GJLoveHeartSecond
{
    PBMSG_HEAD h;
};
static_assert(sizeof(GJLoveHeartSecond) == 3);

// JG 0x40 notice to every user.
struct JGNoticeAll
{
    PBMSG_HEAD h;
    char text[kNoticeSize];
};
static_assert(sizeof(JGNoticeAll) == 63);

// JG 0x41 notice to one account.
struct JGNoticeUser
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    char text[kNoticeSize];
};
static_assert(sizeof(JGNoticeUser) == 73);

// JG 0x60 dragon event toggle.
struct JGDragonToggle
{
    PBMSG_HEAD h;
    uint8_t toggle; // 1 toggles
};
static_assert(sizeof(JGDragonToggle) == 4);

// JG 0x61 dragon event switch.
struct JGDragonSwitch
{
    PBMSG_HEAD h;
    uint8_t selector;
    uint8_t value;
};
static_assert(sizeof(JGDragonSwitch) == 5);

// JG 0x62 reload and disconnect orders.
struct JGEventControl
{
    PBMSG_HEAD h;
    uint8_t selector;
};
static_assert(sizeof(JGEventControl) == 4);

// JG 0x63 mail to relay: the fixed part, then `length` bytes of text. The text does not fit a
// one-byte size, so the frame is a C2 one (head code at offset 3).
struct JGMailRelay
{
    PWMSG_HEAD h;
    char sender[kNameSize];
    char recipient[kNameSize];
    char subject[kMailSubjectSize];
    uint16_t length;
};
static_assert(sizeof(JGMailRelay) == 58);

// GJ 0x7A map-server move request.
struct GJMapSvrMove
{
    PBMSG_HEAD h;
    uint8_t gap3;
    int32_t index;
    char account[kAccountSize];
    uint8_t gap18;
    char name[kNameSize];
    uint8_t gap29;
    char password[kPasswordSize];
    uint8_t carriedFlag;
    uint8_t gap51;
    int32_t carriedValue;
    uint16_t currentCode;
    uint16_t destinationCode;
    uint16_t map;
    uint8_t x;
    uint8_t y;
};
static_assert(sizeof(GJMapSvrMove) == 64);
static_assert(offsetof(GJMapSvrMove, name) == 19 && offsetof(GJMapSvrMove, password) == 30 &&
              offsetof(GJMapSvrMove, carriedValue) == 52 && offsetof(GJMapSvrMove, map) == 60);

// JG 0x7A map-server move answer; its 60 bytes are also the start of a move ticket.
struct JGMapSvrMove
{
    PBMSG_HEAD h;
    uint8_t gap3;
    int32_t index;
    char account[kAccountSize];
    uint8_t gap18;
    char name[kNameSize];
    uint8_t gap29;
    uint16_t currentCode;
    uint16_t destinationCode;
    uint16_t map;
    uint8_t x;
    uint8_t y;
    uint8_t gap38[2];
    int32_t result;
    uint32_t tick;
    uint32_t code1;
    uint32_t code2;
    uint32_t code3;
};
static_assert(sizeof(JGMapSvrMove) == 60);
static_assert(offsetof(JGMapSvrMove, currentCode) == 30 && offsetof(JGMapSvrMove, result) == 40 &&
              offsetof(JGMapSvrMove, code3) == 56);

// GJ 0x7B map-server authentication, from the destination world server.
struct GJMapSvrAuth
{
    PBMSG_HEAD h;
    uint8_t gap3;
    int32_t index;
    char account[kAccountSize];
    uint8_t gap18;
    char name[kNameSize];
    uint8_t gap29;
    uint16_t serverCode;
    uint32_t tick;
    uint32_t code1;
    uint32_t code2;
    uint32_t code3;
};
static_assert(sizeof(GJMapSvrAuth) == 48);
static_assert(offsetof(GJMapSvrAuth, serverCode) == 30 && offsetof(GJMapSvrAuth, tick) == 32);

// GJ 0x7D, of our own: the source server calls off a move the login service granted and it will not use (its save
// was not stored, the storage link closed, no answer in time), so that the account may ask again; the move is named
// by the codes of its grant, which never reached a client.
struct GJMapSvrMoveCancel
{
    PBMSG_HEAD h;
    char account[kAccountSize];
    char name[kNameSize];
    uint8_t gap23;
    uint32_t tick;
    uint32_t code1;
    uint32_t code2;
    uint32_t code3;
};
static_assert(sizeof(GJMapSvrMoveCancel) == 40);
static_assert(offsetof(GJMapSvrMoveCancel, tick) == 24 && offsetof(GJMapSvrMoveCancel, code3) == 36);

// JG 0x7B map-server authentication answer; fields from password on only for result 0.
struct JGMapSvrAuth
{
    PBMSG_HEAD h;
    uint8_t gap3;
    int32_t index;
    char account[kAccountSize];
    uint8_t gap18;
    char name[kNameSize];
    uint8_t gap29;
    char password[kPasswordSize];
    uint8_t carriedFlag;
    uint8_t gap51;
    int32_t carriedValue;
    uint16_t sourceCode;
    uint16_t map;
    uint8_t x;
    uint8_t y;
    uint8_t gap62[2];
    int32_t result;
    int32_t userNumber;
    int32_t dbNumber;
    uint8_t blocCode;
    uint8_t tail[3];
};
static_assert(sizeof(JGMapSvrAuth) == 80);
static_assert(offsetof(JGMapSvrAuth, sourceCode) == 56 && offsetof(JGMapSvrAuth, result) == 64 &&
              offsetof(JGMapSvrAuth, blocCode) == 76);

// GJ 0x7C user counts (the login service keeps 16 bits of each).
struct GJUserCounts
{
    PBMSG_HEAD h;
    uint8_t gap3;
    int32_t serverCode;
    int32_t maxUsers;
    int32_t currentUsers;
};
static_assert(sizeof(GJUserCounts) == 16);

// GJ 0x80 off-trade state.
struct GJOffTrade
{
    PBMSG_HEAD h;
    char account[kAccountSize + 1];
    char name[kNameSize + 1];
    uint8_t state; // 1 while an offline shop runs
};
static_assert(sizeof(GJOffTrade) == 26);

// GJ 0xD3 VIP purchase.
struct GJVipAdd
{
    PBMSG_HEAD h;
    char account[kAccountSize + 1];
    uint8_t vipType;
    uint8_t gap15;
    int32_t days;
};
static_assert(sizeof(GJVipAdd) == 20);

// GJ 0xFE disconnect account.
struct GJDisconnectAccount
{
    PBMSG_HEAD h;
    char account[kAccountSize];
};
static_assert(sizeof(GJDisconnectAccount) == 13);
#pragma pack(pop)

// A fixed text field as a string: up to its first zero or its end.
inline std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A fixed wire field from a text, padded with zeros; a full field keeps no terminator.
inline void PutField(char* to, size_t size, std::string_view from)
{
    size_t n = std::min(from.size(), size);
    std::memcpy(to, from.data(), n);
    std::memset(to + n, 0, size - n);
}

// A terminated text buffer from a text, cut to fit.
template <size_t N>
void CopyText(char (&to)[N], std::string_view from)
{
    size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    std::memset(to + n, 0, N - n);
}

// Accounts are the same when their first 10 characters are, without regard to case.
inline bool SameAccount(std::string_view a, std::string_view b)
{
    a = a.substr(0, std::min(a.size(), kAccountSize));
    b = b.substr(0, std::min(b.size(), kAccountSize));
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The account as SameAccount compares it, for a key: its first kAccountSize characters, case folded.
inline std::string AccountKey(std::string_view account)
{
    std::string key(account.substr(0, std::min(account.size(), kAccountSize)));
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// A message with its C1 head set and every other byte 0.
template <class T>
T MakeMessage(uint8_t head)
{
    T m{};
    m.h.set(head, static_cast<uint8_t>(sizeof(T)));
    return m;
}

// The fixed record of a frame whose size was checked against it.
template <class T>
const T& As(const uint8_t* frame)
{
    return *reinterpret_cast<const T*>(frame);
}

// The keep-alive datagram of the login service (UDP to 127.0.0.1 port 55557 every second).
constexpr uint8_t kKeepAlive[8] = {0xC1, 0x08, 0x02, 0, 0, 0, 0, 0};
constexpr const char* kKeepAliveHost = "127.0.0.1";
constexpr int kKeepAlivePort = 55557;
}
