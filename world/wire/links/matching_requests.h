#pragma once
// Requests of the world server to the extended storage service's guild matching (A3) and party
// matching (A4), and the class and level figures they carry.
#include <cstdint>
#include <functional>

struct OBJECT_DATA;

namespace MatchingLinkMsg
{
#pragma pack(push, 1)
// The guild's listing as the master registers it (84 bytes).
struct GuildMatchingRecord
{
    char intro[40];
    uint8_t setting0;
    char masterName[11];
    char guildName[9];
    uint8_t memberCount;
    uint8_t classByte;
    uint8_t settings[3];
    uint8_t zero66[2];
    int32_t level;
    int32_t zero72;
    int32_t guildNumber;
    uint8_t gens;
    uint8_t zero81[3];
};
static_assert(sizeof(GuildMatchingRecord) == 84);

// The party's registration (request 00 from offset 4).
struct PartyMatchingRecord
{
    int32_t index;
    char leaderName[11];
    char title[40];
    uint8_t byte59;
    uint32_t value60;
    uint8_t byte64;
    uint8_t zero65;
    uint16_t value66;
    uint16_t value68;
    uint16_t value70;
    uint16_t level;
    uint8_t byte74;
    uint8_t byte75;
    uint8_t partySize;
    uint8_t byte77;
    uint32_t value78;
    uint16_t value82;
    uint8_t byte84;
    uint8_t gens;
    uint8_t classByte;
    uint8_t zero87;
};
static_assert(sizeof(PartyMatchingRecord) == 84);
#pragma pack(pop)
} // namespace MatchingLinkMsg

// The class with its promotion bits for guild matching (8 first, 12 second promotion).
uint8_t GuildMatchingClassByte(const OBJECT_DATA& o);
// The class with its promotion bits for party matching (0x10 first, 0x30 second promotion).
uint8_t PartyMatchingClassByte(const OBJECT_DATA& o);
// The class as one bit of a party-matching request; 0 for a class above 7.
uint8_t PartyMatchingClassBit(const OBJECT_DATA& o);
// Level plus master level.
int32_t MatchingLevelFigure(const OBJECT_DATA& o);
// The members a guild of that master may hold: a tenth of his level figure (plus a tenth of the leadership
// for class 4), at most the configured size.
int GuildSizeLimit(const OBJECT_DATA& o);

// The user check of the answer handlers and the builders: index in the table, a user in play and
// not closing; otherwise "error-L2 : Index %s %d" with the source and line.
bool MatchingUserCheck(int index, const char* source, int line);

// Any frame on the extended storage link.
void MatchingRequestSend(const void* frame, int length);

// Guild matching.
void GDReqGuildMatchingList(int index, int32_t page);
void GDReqGuildMatchingListSearchWord(int index, int32_t page, const char* word);
void GDReqRegGuildMatchingList(int index, const MatchingLinkMsg::GuildMatchingRecord& record);
void GDReqDelMatchingList(int index, int32_t guildNumber);
// kind 0 is answered to the client; the service's refusal of an accepted application sends 1.
void GDReqCancelJoinGuildMatching(int index, const char* name, int32_t kind);
void GDReqAllowJoinGuildMatching(int masterIndex, int32_t accept, const char* applicantName, const char* guildName);
void GDReqWaitGuildMatchingList(int32_t guildNumber, int index);

// Party matching.
void GDReqRegWantedPartyMember(MatchingLinkMsg::PartyMatchingRecord record, int index);
void GDReqGetPartyMatchingList(int32_t page, const char* word, int32_t mode, int index);
void GDReqJoinMemberStateList(const char* name, int index);
void GDReqJoinMemberStateListLeader(const char* name, int index);
// memberIndex above -1: the automatic form (the member joins without a decision).
void GDReqAcceptMemberJoin(int leaderIndex, uint8_t accept, const char* leaderName, const char* memberName,
                           uint8_t byte13, int memberIndex);
// kind 0: the leader withdraws his listing; otherwise the user withdraws his application or leaves.
void GDReqCancelPartyMatching(int index, uint8_t kind);
void GDReqDeletePartyUser(int index, const char* name);

// Tests only: while set, the requests go to the observer instead of the link.
using MatchingRequestObserver = std::function<void(const uint8_t* frame, int length)>;
void SetMatchingRequestObserverForTest(MatchingRequestObserver observer);
