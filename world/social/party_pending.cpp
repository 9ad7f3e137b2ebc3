#include "world/social/party.h"

void PartyClass::DestroyParty(int /*partyNumber*/)
{
    // TODO(build): PartyClass::DestroyParty comes with the parties of the social systems and chat.
}
