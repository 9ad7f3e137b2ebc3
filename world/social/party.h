#pragma once
// The party table, one party record per user slot.
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <array>
#include <cstddef>
#include <map>

class PartyClass
{
public:
    virtual ~PartyClass() = default;

    void AllocPartyArray();
    // at shutdown
    void FreePartyArray();
    // the party's per-second update
    void SecondStep(int partyNumber);
    // true for a party number whose record is in use
    bool IsParty(int partyNumber) const;
    // the object index of a member slot (0-4, slot 0 the leader), -1 for an empty slot or a bad party
    int GetIndex(int partyNumber, int slot) const;

    // breaks the party up
    void DestroyParty(int partyNumber);
    // a new party led by the user; its party number, -1 when none could be made
    int CreateParty(int index, int dbNumber, int level);
    // adds the user: its slot, -1 the party is full, -2 the user is in it already
    int AddMember(int partyNumber, int index, int dbNumber, int level);
    // writes the members to the log
    void LogPartyMembers(int partyNumber);
    // the member of that slot (1-4) becomes the leader, the leader takes his slot; false when it cannot
    bool SwapLeader(int partyNumber, int slot);
    // The chat command that hands the leadership to a member (-1 none named); 0 when refused.
    int ChangeLeaderCommand(int userIndex, int targetIndex);

    // Tests only, until the party records exist: the five member slots of a party number (-1 empty);
    // ClearForTest forgets them all.
    void SetMembersForTest(int partyNumber, const std::array<int, 5>& members);
    void ClearForTest();

    // The party's PK level: its highest outlaw level among the members, 3 when none.
    int GetPartyPkLevel(int partyNumber) const;
    // Stores a member's PK level (the member found by index and database number).
    void SetMemberPkLevel(int partyNumber, int index, int dbNumber, int pkLevel);
    // Recounts the party's PK penalty and its highest PK level.
    void UpdatePkPartyPenalty(int partyNumber);
    // Takes one member out of the party (the member found by index and database number).
    void DelPartyMember(int partyNumber, int index, int dbNumber);
    // Tests only, until the party records exist: the party's PK level.
    void SetPartyPkLevelForTest(int partyNumber, int pkLevel);

private:
    std::map<int, std::array<int, 5>> testParties_;
    std::map<int, int> testPkLevels_;
};

extern PartyClass gParty;
