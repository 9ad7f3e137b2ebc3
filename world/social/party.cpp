#include "world/social/party.h"

PartyClass gParty;

void PartyClass::AllocPartyArray()
{
    // TODO(build): PartyClass::AllocPartyArray comes with the social systems and chat.
}

void PartyClass::FreePartyArray()
{
    // TODO(build): PartyClass::FreePartyArray comes with the social systems and chat.
}

void PartyClass::SecondStep(int /*partyNumber*/)
{
    // TODO(build): PartyClass::SecondStep comes with the social systems and chat.
}

bool PartyClass::IsParty(int partyNumber) const
{
    // TODO(build): the party records (social systems and chat).
    return testParties_.count(partyNumber) != 0;
}

int PartyClass::GetIndex(int partyNumber, int slot) const
{
    // TODO(build): the party records (social systems and chat).
    const auto found = testParties_.find(partyNumber);
    if (found == testParties_.end() || slot < 0 || slot >= 5)
        return -1;
    return found->second[static_cast<std::size_t>(slot)];
}

void PartyClass::SetMembersForTest(int partyNumber, const std::array<int, 5>& members)
{
    testParties_[partyNumber] = members;
}

void PartyClass::ClearForTest()
{
    testParties_.clear();
    testPkLevels_.clear();
}
