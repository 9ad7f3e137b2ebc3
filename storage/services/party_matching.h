#pragma once
// The party-matching table of the extended service: the parties made through party matching, in
// creation order, with the five member slots of each and where every member plays. Members may
// play on different world servers; the table is kept in memory only, its listings and
// applications live in the database.
#include "platform/critical_section.h"
#include "storage/core/query.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int PARTY_MATCHING_MEMBERS = 5;

struct PARTY_MATCHING_MEMBER
{
    int32_t InUse = 0;
    int32_t Online = 0;
    int32_t ObjectIndex = -1;
    int32_t ServerCode = -1;
    int32_t ConnectionIndex = -1;
    char Name[11] = {};
};

struct PARTY_MATCHING_DATA
{
    int32_t PartyNumber = 0;
    int32_t MemberCount = 0;
    char LeaderName[11] = {};
    std::array<PARTY_MATCHING_MEMBER, PARTY_MATCHING_MEMBERS> Members{};
};

class CPartyMatchingTable
{
public:
    // Connects the table's own query object and clears every stored listing, so that the listings
    // and the table start empty together; false (logged) when the connection failed.
    bool Start(const char* database, const char* user, const char* password);
    // At shutdown.
    void Stop();

    // False (logged) when the leader already leads a party.
    bool CreateParty(int serverCode, int connection, int objectIndex, std::string_view leader);
    void DeleteParty(std::string_view leader);
    // 0 added; -1 no party of that leader; -4 the name is in a slot already; -2 the party is full.
    int AddMember(std::string_view leader, std::string_view member, int objectIndex, int serverCode, int connection);
    // 0 removed; -1 no party of that leader; -2 no slot in use bears the name.
    int DelMember(std::string_view leader, std::string_view member);
    // Copies: a record may go away as soon as the table lock is released.
    std::optional<PARTY_MATCHING_DATA> FindByLeader(std::string_view leader);
    // The party with the name in any of its slots (in use or not).
    std::optional<PARTY_MATCHING_DATA> FindByMember(std::string_view name);
    std::optional<PARTY_MATCHING_DATA> FindByNumber(int32_t number);
    // The slot bearing the name in the party, -1 when none.
    static int FindMemberSlot(const PARTY_MATCHING_DATA& party, std::string_view name);
    // 1 when a party lists the name (its slot now says where he plays), -1 when none does.
    int MemberConnected(std::string_view name, int objectIndex, int serverCode, int connection);
    // 1 when a slot bore the name (leaderName: its party's leader), 0 when none did, -1 when no party
    // lists the name. A party without two members or without a present member ends here.
    int MemberDisconnected(std::string_view name, std::string& leaderName);
    size_t Count();

private:
    // Lock held: the index of the leader's party, or of the party listing the name.
    int IndexOfLeader(std::string_view leader) const;
    int IndexOfMember(std::string_view name) const;
    // Lock held: the party ends with its listing and applications.
    void EndParty(size_t at);

    CriticalSection lock_;
    std::vector<PARTY_MATCHING_DATA> parties_;
    CQuery query_;
};
