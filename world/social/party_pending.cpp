#include "world/social/party.h"

int PartyClass::GetPKPartyPenalty(int /*partyNumber*/) const
{
    // TODO(build): the party's PK level comes with the social systems and chat.
    return 3;
}
