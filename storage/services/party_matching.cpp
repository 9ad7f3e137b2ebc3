#include "storage/services/party_matching.h"

#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/quorin_query.h"

#include <algorithm>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);

bool SameName(const char (&field)[11], std::string_view name)
{
    return KsText(field) == name;
}
}

bool CPartyMatchingTable::Start(const char* database, const char* user, const char* password)
{
    if (!query_.Connect(database, user, password))
    {
        gLog.LogAddColor(kRed, "[ERROR] - EXKESTRIN CANNOT CONNECT TO MSSQL (PARTY MATCHING (2))");
        return false;
    }
    query_.ExecQuery("EXEC Zolt_DeleteAllPartyMatchingList");
    query_.Close();
    CsLock lock(lock_);
    parties_.clear();
    return true;
}

void CPartyMatchingTable::Stop()
{
    CsLock lock(lock_);
    parties_.clear();
    query_.Disconnect();
}

int CPartyMatchingTable::IndexOfLeader(std::string_view leader) const
{
    for (size_t i = 0; i < parties_.size(); ++i)
        if (SameName(parties_[i].LeaderName, leader))
            return static_cast<int>(i);
    return -1;
}

int CPartyMatchingTable::IndexOfMember(std::string_view name) const
{
    for (size_t i = 0; i < parties_.size(); ++i)
        if (FindMemberSlot(parties_[i], name) >= 0)
            return static_cast<int>(i);
    return -1;
}

int CPartyMatchingTable::FindMemberSlot(const PARTY_MATCHING_DATA& party, std::string_view name)
{
    for (int s = 0; s < PARTY_MATCHING_MEMBERS; ++s)
        if (!name.empty() && SameName(party.Members[static_cast<size_t>(s)].Name, name))
            return s;
    return -1;
}

bool CPartyMatchingTable::CreateParty(int serverCode, int connection, int objectIndex, std::string_view leader)
{
    CsLock lock(lock_);
    std::string name(leader);
    if (IndexOfLeader(leader) >= 0)
    {
        gLog.LogAdd("[Party Matching] ERROR - Party with Leader %s already exists", name.c_str());
        return false;
    }
    PARTY_MATCHING_DATA party;
    // The count of parties as the first choice; a number still held by a live party (after an
    // earlier one ended) moves on, so the chat relay never reaches two parties.
    party.PartyNumber = static_cast<int32_t>(parties_.size());
    while (std::any_of(parties_.begin(), parties_.end(),
                       [&](const PARTY_MATCHING_DATA& p) { return p.PartyNumber == party.PartyNumber; }))
        ++party.PartyNumber;
    party.MemberCount = 1;
    KsPutText(party.LeaderName, leader);
    PARTY_MATCHING_MEMBER& first = party.Members[0];
    first.InUse = 1;
    first.Online = 1;
    first.ObjectIndex = objectIndex;
    first.ServerCode = serverCode;
    first.ConnectionIndex = connection;
    KsPutText(first.Name, leader);
    parties_.push_back(party);
    gLog.LogAdd("[Party Matching] Create Party (Leader: %s) (Total Party Count:%d)", name.c_str(),
                static_cast<int>(parties_.size()));
    return true;
}

void CPartyMatchingTable::DeleteParty(std::string_view leader)
{
    CsLock lock(lock_);
    int at = IndexOfLeader(leader);
    if (at < 0)
        return;
    parties_.erase(parties_.begin() + at);
    gLog.LogAdd("[Party Matching] Delete Party (Leader: %s) (Total Party Count:%d)", std::string(leader).c_str(),
                static_cast<int>(parties_.size()));
}

int CPartyMatchingTable::AddMember(std::string_view leader, std::string_view member, int objectIndex,
                                   int serverCode, int connection)
{
    CsLock lock(lock_);
    int at = IndexOfLeader(leader);
    if (at < 0)
        return -1;
    PARTY_MATCHING_DATA& party = parties_[static_cast<size_t>(at)];
    if (FindMemberSlot(party, member) >= 0)
        return -4;
    for (PARTY_MATCHING_MEMBER& slot : party.Members)
    {
        if (slot.InUse)
            continue;
        slot = PARTY_MATCHING_MEMBER{};
        slot.InUse = 1;
        slot.Online = 1;
        slot.ObjectIndex = objectIndex;
        slot.ServerCode = serverCode;
        slot.ConnectionIndex = connection;
        KsPutText(slot.Name, member);
        ++party.MemberCount;
        gLog.LogAdd("[Party Matching] Add Party Member (Leader: %s) (Member: %s) (Total users in party: %d)",
                    std::string(leader).c_str(), std::string(member).c_str(), party.MemberCount);
        return 0;
    }
    return -2;
}

int CPartyMatchingTable::DelMember(std::string_view leader, std::string_view member)
{
    CsLock lock(lock_);
    int at = IndexOfLeader(leader);
    if (at < 0)
        return -1;
    PARTY_MATCHING_DATA& party = parties_[static_cast<size_t>(at)];
    int s = FindMemberSlot(party, member);
    if (s < 0 || !party.Members[static_cast<size_t>(s)].InUse)
        return -2;
    party.Members[static_cast<size_t>(s)] = PARTY_MATCHING_MEMBER{};
    --party.MemberCount;
    gLog.LogAdd("[Party Matching] Delete Party Member (Leader: %s) (Member: %s) (Total users in party: %d)",
                std::string(leader).c_str(), std::string(member).c_str(), party.MemberCount);
    return 0;
}

std::optional<PARTY_MATCHING_DATA> CPartyMatchingTable::FindByLeader(std::string_view leader)
{
    CsLock lock(lock_);
    int at = IndexOfLeader(leader);
    return at < 0 ? std::nullopt : std::optional(parties_[static_cast<size_t>(at)]);
}

std::optional<PARTY_MATCHING_DATA> CPartyMatchingTable::FindByMember(std::string_view name)
{
    CsLock lock(lock_);
    int at = IndexOfMember(name);
    return at < 0 ? std::nullopt : std::optional(parties_[static_cast<size_t>(at)]);
}

std::optional<PARTY_MATCHING_DATA> CPartyMatchingTable::FindByNumber(int32_t number)
{
    CsLock lock(lock_);
    for (const PARTY_MATCHING_DATA& party : parties_)
        if (party.PartyNumber == number)
            return party;
    return std::nullopt;
}

int CPartyMatchingTable::MemberConnected(std::string_view name, int objectIndex, int serverCode, int connection)
{
    CsLock lock(lock_);
    int at = IndexOfMember(name);
    if (at < 0)
        return -1;
    PARTY_MATCHING_DATA& party = parties_[static_cast<size_t>(at)];
    PARTY_MATCHING_MEMBER& slot = party.Members[static_cast<size_t>(FindMemberSlot(party, name))];
    slot.ObjectIndex = objectIndex;
    slot.ServerCode = serverCode;
    slot.ConnectionIndex = connection;
    slot.Online = 1;
    gLog.LogAdd("[Party Matching] Member connected (Name:%s) (Leader:%s)", std::string(name).c_str(),
                party.LeaderName);
    return 1;
}

int CPartyMatchingTable::MemberDisconnected(std::string_view name, std::string& leaderName)
{
    CsLock lock(lock_);
    int at = IndexOfMember(name);
    if (at < 0)
        return -1;
    PARTY_MATCHING_DATA& party = parties_[static_cast<size_t>(at)];
    leaderName = KsText(party.LeaderName);
    bool bore = false;
    for (PARTY_MATCHING_MEMBER& slot : party.Members)
    {
        if (!SameName(slot.Name, name))
            continue;
        slot.Online = 0;
        slot.ServerCode = -1;
        slot.ConnectionIndex = -1;
        bore = true;
        gLog.LogAdd("[Party Matching] Member disconnected (Name:%s) (Leader:%s)", std::string(name).c_str(),
                    leaderName.c_str());
    }
    bool present = false;
    for (const PARTY_MATCHING_MEMBER& slot : party.Members)
        present = present || (slot.InUse && slot.Online);
    if (party.MemberCount < 2 || !present)
        EndParty(static_cast<size_t>(at));
    return bore ? 1 : 0;
}

void CPartyMatchingTable::EndParty(size_t at)
{
    std::string leader = KsText(parties_[at].LeaderName);
    query_.ExecQuery("EXEC Zolt_DeletePartyMatchingList '%s'", leader);
    query_.Close();
    std::vector<std::string> applicants;
    bool ran = query_.ExecQuery("EXEC Zolt_GetPartyMatchingWaitListForLeader '%s'", leader);
    while (ran && QuorinFetched(query_.Fetch()))
    {
        char name[11] = {};
        query_.GetStr("MemberName", name, sizeof name);
        applicants.emplace_back(name);
    }
    query_.Close();
    parties_.erase(parties_.begin() + static_cast<std::ptrdiff_t>(at));
    gLog.LogAdd("[Party Matching] Delete Party (Leader: %s) (Total Party Count:%d)", leader.c_str(),
                static_cast<int>(parties_.size()));
    for (const std::string& name : applicants)
    {
        query_.ExecQuery("EXEC Zolt_DeleteWaitPartyMatchingList '%s'", name);
        query_.Close();
    }
}

size_t CPartyMatchingTable::Count()
{
    CsLock lock(lock_);
    return parties_.size();
}
