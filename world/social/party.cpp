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

bool PartyClass::IsParty(int /*partyNumber*/) const
{
    // TODO(build): the party records (social systems and chat).
    return false;
}

int PartyClass::GetIndex(int /*partyNumber*/, int /*slot*/) const
{
    // TODO(build): the party records (social systems and chat).
    return -1;
}
