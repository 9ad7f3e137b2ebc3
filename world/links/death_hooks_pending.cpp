// Storage requests that death, the player-kill rules and moves send; they come with the item creation
// and matching parts of the service links.
#include "world/links/item_create_answer.h"
#include "world/links/kestrin_requests.h"
#include "world/links/matching_requests.h"

void ItemCreate(int /*index*/, int /*destination*/, int /*x*/, int /*y*/, int /*itemCode*/, int /*level*/,
                int /*durability*/, int /*skill*/, int /*luck*/, int /*option*/, int /*lootOwner*/, int /*excellent*/,
                int /*setOption*/, int64_t /*expiry*/, const uint8_t* /*sockets*/, uint8_t /*socketBonus*/)
{
    // TODO(build): the item serial request C1 52 comes with the item creation of the service links.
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
