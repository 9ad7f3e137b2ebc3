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

void CPartyMatchingTable::MemberConnected(const std::string&, int, int, int)
{
    // TODO(build): party matching's entry steps of a character (its party's member lists)
}
