#include "world/social/party.h"

int PartyClass::GetPkLevel(int /*partyNumber*/) const
{
    // TODO(build): the party's PK level comes with the party table of the social systems.
    return 0;
}

void PartyClass::DestroyParty(int /*partyNumber*/)
{
    // TODO(build): PartyClass::DestroyParty comes with the parties of the social systems and chat.
}
