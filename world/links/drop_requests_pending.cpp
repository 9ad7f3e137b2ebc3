// Storage requests of the monster drops; they come with the item creation and the coin requests of the service
// links.
#include "world/links/item_create_answer.h"
#include "world/links/kestrin_requests.h"

void ItemCreate(int /*index*/, int /*destination*/, int /*x*/, int /*y*/, int /*itemCode*/, int /*level*/,
                int /*durability*/, int /*skill*/, int /*luck*/, int /*option*/, int /*lootOwner*/, int /*excellent*/,
                int /*setOption*/, int64_t /*expiry*/, const uint8_t* /*sockets*/, uint8_t /*socketBonus*/)
{
    // TODO(build): the item serial request C1 52 comes with the item creation of the service links.
}

void GDReqAddCoin(int /*index*/, uint8_t /*kind*/, float /*amount*/)
{
    // TODO(build): the coin request C1 D7 comes with the requests of the service links.
}
