// Storage requests of the monster drops; they come with the coin requests of the service links.
#include "world/links/kestrin_requests.h"

void GDReqAddCoin(int /*index*/, uint8_t /*kind*/, float /*amount*/)
{
    // TODO(build): the coin request C1 D7 comes with the requests of the service links.
}
