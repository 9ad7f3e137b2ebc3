// Storage requests that death, the player-kill rules and moves send; they come with the warehouse and
// matching parts of the service links.
#include "world/links/kestrin_requests.h"
#include "world/links/matching_requests.h"

void GDReqSetWarehouseMoney(int /*index*/)
{
    // TODO(build): the warehouse zen request C1 14 12 comes with the warehouse on the world server.
}

void GDReqCancelJoinGuildMatching(int /*index*/)
{
    // TODO(build): C1 A3 05 comes with the guild matching of the service links.
}

void GDReqDelMatchingList(int /*index*/)
{
    // TODO(build): C1 A3 03 comes with the guild matching of the service links.
}

void GDReqCancelPartyMatching(int /*index*/)
{
    // TODO(build): C1 A4 06 comes with the party matching of the service links.
}

void GDReqPartyMatchingMemberRemove(int /*index*/)
{
    // TODO(build): C1 A4 07 comes with the party matching of the service links.
}
