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
