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
};
