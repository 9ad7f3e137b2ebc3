// Storage requests that death, the player-kill rules and moves send; they come with the matching parts of the
// service links.
#include "world/links/kestrin_requests.h"
#include "world/links/matching_requests.h"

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

void GDReqAcceptMemberJoin(int /*index*/)
{
    // TODO(build): the member-joined request comes with the party matching of the service links.
}
