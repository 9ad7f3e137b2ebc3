#include "world/social/party.h"

void PartyClass::DelPartyMember(int /*partyNumber*/, int /*index*/)
{
    // TODO(build): PartyClass::DelPartyMember comes with the parties of the social systems and chat.
}

void PartyClass::DestroyParty(int /*partyNumber*/)
{
    // TODO(build): PartyClass::DestroyParty comes with the parties of the social systems and chat.
}
