#pragma once
// The party table, one party record per user slot; slot 0 of a party is its leader.
#include <array>
#include <cstdint>
#include <vector>

constexpr int MAX_PARTY_MEMBERS = 5;

// One party record; other subsystems read these fields directly, so their order and meaning are fixed.
struct PARTY_DATA
{
    int32_t Count = 0; // members present; 0: the record is free
    int32_t Number[MAX_PARTY_MEMBERS] = {-1, -1, -1, -1, -1};
    int32_t DbNumber[MAX_PARTY_MEMBERS] = {-1, -1, -1, -1, -1};
    int16_t MaxLevel = 0;
    int16_t MinLevel = 0;
    int8_t PkLevel[MAX_PARTY_MEMBERS] = {3, 3, 3, 3, 3};
    int8_t PartyPkLevel = 3;
    int32_t PkMemberCount = 0;
    int32_t Matching = 0;
    int32_t MatchingValue = 0;
    int8_t AuthReserved[MAX_PARTY_MEMBERS] = {};
    int8_t AuthITR[MAX_PARTY_MEMBERS] = {};
    int8_t AuthDSF[MAX_PARTY_MEMBERS] = {};
    int8_t AuthDSN[MAX_PARTY_MEMBERS] = {};
    int32_t WaitCount = 0;
    int8_t WaitFlag[MAX_PARTY_MEMBERS] = {};
    char WaitName[MAX_PARTY_MEMBERS][11] = {};
};

class PartyClass
{
public:
    virtual ~PartyClass() = default;

    // PlayerCount cleared records; at start-up only.
    void AllocPartyArray();
    // at shutdown
    void FreePartyArray();
    // true for a party number whose record is in use
    bool IsParty(int partyNumber) const;
    // the record of a party number in range (in use or not); nullptr outside the table
    PARTY_DATA* Get(int partyNumber);
    const PARTY_DATA* Get(int partyNumber) const;

    int CreateParty(int index, int dbNumber, int level);
    int DestroyParty(int partyNumber);
    int AddMember(int partyNumber, int index, int dbNumber, int level);
    int JoinWaitMember(int partyNumber, int index);
    int DelPartyMember(int partyNumber, int index, int dbNumber, int release);
    void DelMemberBySlot(int partyNumber, int slot);
    void PromoteFirstMember(int partyNumber);
    bool SwapLeader(int partyNumber, int slot);
    bool IsMember(int partyNumber, int index) const;
    int GetMemberSlot(int partyNumber, int index, int dbNumber) const;
    // 1 and the slot when a member's character name equals the 11-byte name, else 0
    int GetMemberSlotByName(int partyNumber, const char* name, int& slot) const;
    // the object index of a member slot (0-4), -1 for an empty slot or a bad party
    int GetMemberIndex(int partyNumber, int slot) const;
    void SetMemberPkLevel(int partyNumber, int index, int dbNumber, int pkLevel);
    void UpdatePkPartyPenalty(int partyNumber);
    void SetPkLevel(int partyNumber, int index, int dbNumber, int pkLevel);
    void SetPkCount(int partyNumber);
    // The party's PK level: its highest outlaw level among the members, 3 when none.
    int GetPartyPkLevel(int partyNumber) const;
    int GetAgreeCountITR(int partyNumber) const;
    bool AllAgreeEnterITR(int partyNumber) const;
    void ClearPartyAuthDSF(int partyNumber);
    void ClearPartyAuthDSN(int partyNumber);
    int GetRorenMarketUserCount(int partyNumber) const;
    void LogPartyMembers(int partyNumber);
    bool ChangeLeaderCommand(int index, int target);

    // Tests: a party record in use with these five member slots (-1 empty), the table grown to hold it;
    // ClearForTest frees every record.
    void SetMembersForTest(int partyNumber, const std::array<int, 5>& members);
    void ClearForTest();
    void SetPartyPkLevelForTest(int partyNumber, int pkLevel);

private:
    void ApplyLevel(PARTY_DATA& p, int level);
    void PlaceMember(PARTY_DATA& p, int slot, int index, int dbNumber, int level);
    std::vector<PARTY_DATA> records_;
    int counter_ = 0;
    char logText_[256] = {};
};

extern PartyClass gParty;

// The life-and-mana list C1 44 to every member of the party; members no longer playing leave their slot.
void GCPartyLifeListSend(int partyNumber);
