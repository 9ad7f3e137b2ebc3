#pragma once
// The party-matching table of the extended service: listed parties and their applicants.
#include <string>

class CPartyMatchingTable
{
public:
    // Prepares the table at start-up.
    void Start();
    // Records a member's disconnection in its matching party; true (and the leader's name) when found.
    bool SetMemberDisconnected(const char* name, std::string& leaderName);
    // The entry steps of a character that enters: its matching party learns where it plays.
    void MemberConnected(const std::string& name, int index, int serverCode, int slot);
};
