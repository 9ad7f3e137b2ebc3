#pragma once
// The guild matching (A3) and party matching (A4) messages of the extended storage service.
// Offsets count from the frame's first byte; integers are little-endian; bytes that no field
// covers are zero.
#include "common/packet_frame.h"

#include "storage/core/kestrin_protocol.h"

#include <cstdint>
#include <string>

// Pages of a listing count: 0 without listings, 1 below a full page, else the count divided by the
// page size and one more for a remainder.
inline int MatchingPageCount(int listings, int pageSize)
{
    if (listings < 1)
        return 0;
    if (listings < pageSize)
        return 1;
    return listings / pageSize + (listings % pageSize != 0 ? 1 : 0);
}

// A text field of a matching request cut at its first zero and to the column's width.
template <size_t N>
std::string MatchingText(const char (&field)[N], size_t width)
{
    std::string text = KsText(field);
    return text.size() > width ? text.substr(0, width) : text;
}

namespace QuorinGuildMatchingMsg
{
constexpr uint8_t kHead = 0xA3;
constexpr uint8_t kList = 0x00;
constexpr uint8_t kSearch = 0x01;
constexpr uint8_t kRegister = 0x02;
constexpr uint8_t kDelete = 0x03;
constexpr uint8_t kJoin = 0x04;
constexpr uint8_t kCancel = 0x05;
constexpr uint8_t kAllow = 0x06;
constexpr uint8_t kWaitList = 0x07;
constexpr uint8_t kWaitState = 0x08;
constexpr uint8_t kAcceptReject = 0x09;
constexpr uint8_t kNotiMaster = 0x10;
constexpr uint8_t kUseGuildMatching = 0x11;
constexpr int kPageSize = 9;
constexpr int kMaxApplicants = 80;

#pragma pack(push, 1)
struct ListingEntry // 84
{
    char memo[41];
    char masterName[11];
    char guildName[9];
    uint8_t memberCount;
    uint8_t masterClass;
    uint8_t interestType;
    uint8_t levelRange;
    uint8_t classType;
    uint8_t reserved66[2];
    int32_t masterLevel;
    int32_t identNo;
    int32_t guildNumber;
    uint8_t gensType;
    uint8_t reserved81[3];
};
static_assert(sizeof(ListingEntry) == 84);

struct ApplicantEntry // 24
{
    uint8_t reserved0[4];
    char name[11];
    uint8_t cls;
    int32_t level;
    uint8_t reserved20[4];
};
static_assert(sizeof(ApplicantEntry) == 24);

struct IndexReq // C1, 8: the asker's object index only
{
    PBMSG_HEAD2 h;
    int32_t index;
};
static_assert(sizeof(IndexReq) == 8);

struct ListReq // C1, 12 (00); 23 with the keyword (01)
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t page;
    char keyword[11];
};
static_assert(sizeof(ListReq) == 23);

struct RegisterReq // C1, 92
{
    PBMSG_HEAD2 h;
    int32_t index;
    ListingEntry entry;
};
static_assert(sizeof(RegisterReq) == 92);

struct NumberReq // C1, 12 (03 guild number, 07 guild number)
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t number;
};
static_assert(sizeof(NumberReq) == 12);

struct JoinReq // C1, 29
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t guildNumber;
    char name[11];
    uint8_t cls;
    int32_t level;
    uint8_t extra;
};
static_assert(sizeof(JoinReq) == 29);

struct CancelReq // C1, 23
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t value;
    char name[11];
};
static_assert(sizeof(CancelReq) == 23);

struct AllowReq // C1, 32
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t decision;
    char name[11];
    char guildName[9];
};
static_assert(sizeof(AllowReq) == 32);

struct NameReq // C1, 19
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
};
static_assert(sizeof(NameReq) == 19);

struct ListAns // C2, 784
{
    PWMSG_HEAD2 h;
    uint8_t zero5[3];
    int32_t index;
    int32_t page;
    int32_t pages;
    int32_t count;
    int32_t result;
    ListingEntry entries[kPageSize];
};
static_assert(sizeof(ListAns) == 784);

struct ResultAns // C1, 12 (02, 03, 04, 09, 10)
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t result;
};
static_assert(sizeof(ResultAns) == 12);

struct CancelAns // C1, 16
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t value;
    int32_t result;
};
static_assert(sizeof(CancelAns) == 16);

struct AllowAns // C1, 36
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t decision;
    char name[11];
    char guildName[9];
    int32_t result;
};
static_assert(sizeof(AllowAns) == 36);

struct WaitListAns // C2, 1940
{
    PWMSG_HEAD2 h;
    uint8_t zero5[3];
    int32_t index;
    int32_t count;
    int32_t result;
    ApplicantEntry entries[kMaxApplicants];
};
static_assert(sizeof(WaitListAns) == 1940);

struct WaitStateAns // C1, 32
{
    PBMSG_HEAD2 h;
    char masterName[11];
    char guildName[9];
    int32_t index;
    int32_t result;
};
static_assert(sizeof(WaitStateAns) == 32);
#pragma pack(pop)
} // namespace QuorinGuildMatchingMsg

namespace QuorinPartyMatchingMsg
{
constexpr uint8_t kHead = 0xA4;
constexpr uint8_t kRegister = 0x00;
constexpr uint8_t kList = 0x01;
constexpr uint8_t kJoin = 0x02;
constexpr uint8_t kJoinState = 0x03;
constexpr uint8_t kJoinStateLeader = 0x04;
constexpr uint8_t kAccept = 0x05;
constexpr uint8_t kCancel = 0x06;
constexpr uint8_t kDeleteUser = 0x07;
constexpr uint8_t kNewApplicant = 0x08;
constexpr uint8_t kFixAddMember = 0x10;
constexpr uint8_t kMemberList = 0x11;
constexpr uint8_t kChat = 0x12;
constexpr int kPageSize = 6;
constexpr int kMaxApplicants = 10;
constexpr int kMaxMembers = 5;

#pragma pack(push, 1)
struct ListingEntry // 84
{
    char leaderName[11];
    char title[41];
    uint16_t minLevel;
    uint16_t maxLevel;
    uint16_t huntingGround;
    uint8_t reserved58[2];
    int32_t leaderLevel;
    uint8_t leaderClass;
    uint8_t wantedClass;
    uint8_t curMemberCount;
    uint8_t usePassword;
    uint8_t wantedClassDetail[7];
    uint8_t reserved75;
    int32_t leaderChannel;
    uint8_t gensType;
    uint8_t reserved81[3];
};
static_assert(sizeof(ListingEntry) == 84);

struct RegisterReq // C1, 87
{
    PBMSG_HEAD2 h;
    int32_t index;
    char leaderName[11];
    char title[41];
    char password[5];
    uint8_t reserved65;
    uint16_t minLevel;
    uint16_t maxLevel;
    uint16_t huntingGround;
    uint16_t leaderLevel;
    uint8_t bytes[13]; // offsets 74 to 86
};
static_assert(sizeof(RegisterReq) == 87);

struct ListReq // C1, 33
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t page;
    int32_t kind;
    int32_t level;
    uint8_t classFlag;
    uint8_t gens;
    char keyword[11];
};
static_assert(sizeof(ListReq) == 33);

struct JoinReq // C1, 48
{
    PBMSG_HEAD2 h;
    char name[11];
    char leaderName[11];
    char password[6];
    int32_t index;
    int32_t value36;
    int32_t value40;
    uint8_t byte44;
    uint8_t random;
    uint8_t byte46;
    uint8_t byte47;
};
static_assert(sizeof(JoinReq) == 48);

// 03 and 04: the layout of the guild family's 08.
using QuorinGuildMatchingMsg::NameReq;

struct AcceptReq // C1, 37
{
    PBMSG_HEAD2 h;
    int32_t leaderIndex;
    int32_t memberIndex;
    uint8_t decision;
    uint8_t echo;
    uint8_t ownServer;
    char leaderName[11];
    char memberName[11];
};
static_assert(sizeof(AcceptReq) == 37);

struct CancelReq // C1, 20
{
    PBMSG_HEAD2 h;
    uint8_t kind;
    char name[11];
    int32_t index;
};
static_assert(sizeof(CancelReq) == 20);

struct DeleteUserReq // C1, 20
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t reserved15;
    int32_t index;
};
static_assert(sizeof(DeleteUserReq) == 20);

struct MemberListReq // C1, 15
{
    PBMSG_HEAD2 h;
    char leaderName[11];
};
static_assert(sizeof(MemberListReq) == 15);

struct ChatReq // C1, 82
{
    PBMSG_HEAD2 h;
    int32_t partyNumber;
    char text[63];
    char name[11];
};
static_assert(sizeof(ChatReq) == 82);

// 00 and 02: the layout of the guild family's results.
using QuorinGuildMatchingMsg::ResultAns;

struct ListAns // C2, 532
{
    PWMSG_HEAD2 h;
    uint8_t zero5[3];
    int32_t index;
    int32_t count;
    int32_t page;
    int32_t pages;
    int32_t result;
    ListingEntry entries[kPageSize];
};
static_assert(sizeof(ListAns) == 532);

struct JoinStateAns // C1, 24
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t result;
    uint8_t serverCode;
    char leaderName[11];
};
static_assert(sizeof(JoinStateAns) == 24);

struct ApplicantEntry // 16
{
    char name[11];
    uint8_t cls;
    int32_t level;
};
static_assert(sizeof(ApplicantEntry) == 16);

struct ApplicantListAns // C2, 180
{
    PWMSG_HEAD2 h;
    uint8_t zero5[3];
    int32_t index;
    int32_t count;
    int32_t result;
    ApplicantEntry entries[kMaxApplicants];
};
static_assert(sizeof(ApplicantListAns) == 180);

struct AcceptAns // C1, 32
{
    PBMSG_HEAD2 h;
    int32_t result;
    int32_t leaderIndex;
    int32_t memberIndex;
    uint8_t decision;
    uint8_t recipient;
    uint8_t echo;
    char name[11];
    uint8_t reserved30[2];
};
static_assert(sizeof(AcceptAns) == 32);

struct CancelAns // C1, 16 (the answer to 06 and the notice of a withdrawn party)
{
    PBMSG_HEAD2 h;
    uint8_t kind;
    uint8_t reserved5[3];
    int32_t index;
    int32_t result;
};
static_assert(sizeof(CancelAns) == 16);

struct DeleteUserAns // C1, 20
{
    PBMSG_HEAD2 h;
    int32_t askerIndex;
    int32_t removedIndex;
    int32_t zero;
    int32_t recipient;
};
static_assert(sizeof(DeleteUserAns) == 20);

struct NewApplicantAns // C1, 8
{
    PBMSG_HEAD2 h;
    int32_t index;
};
static_assert(sizeof(NewApplicantAns) == 8);

struct FixAddMemberAns // C1, 12
{
    PBMSG_HEAD2 h;
    int32_t leaderIndex;
    int32_t memberIndex;
};
static_assert(sizeof(FixAddMemberAns) == 12);

struct MemberEntry // 28
{
    int32_t inUse;
    int32_t sameServer;
    char name[11];
    uint8_t reserved;
    int32_t index;
    int32_t serverCode; // plus 1
};
static_assert(sizeof(MemberEntry) == 28);

struct MemberListAns // C1, 156
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t count;
    int32_t partyNumber;
    MemberEntry members[kMaxMembers];
};
static_assert(sizeof(MemberListAns) == 156);

struct ChatAns // C1, 88
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t partyNumber;
    char text[63];
    char name[11];
    uint8_t reserved86[2];
};
static_assert(sizeof(ChatAns) == 88);
#pragma pack(pop)
} // namespace QuorinPartyMatchingMsg
