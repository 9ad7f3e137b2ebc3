#include "storage/services/party_matching.h"

void CPartyMatchingTable::Start()
{
    // TODO(build): the party-matching table start-up
}

bool CPartyMatchingTable::SetMemberDisconnected(const char*, std::string&)
{
    // TODO(build): find the member in its matching party and mark it disconnected
    return false;
}
