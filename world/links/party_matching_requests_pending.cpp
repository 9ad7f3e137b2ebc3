#include "world/links/party_matching_requests.h"

void GDReqPartyMatchingMemberRemove(int /*index*/)
{
    // TODO(build): the party matching requests come with the service links' party matching.
}

void GDReqCancelPartyMatching(int /*index*/)
{
    // TODO(build): the party matching requests come with the service links' party matching.
}
