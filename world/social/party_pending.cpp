#include "world/social/party.h"

int PartyClass::GetPkLevel(int /*partyNumber*/) const
{
    // TODO(build): the party's PK level comes with the party table of the social systems.
    return 0;
}
