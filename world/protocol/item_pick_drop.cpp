#include "world/protocol/item_pick_drop.h"

void CGItemGetRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item pick-up and drop (client protocol); the frame is dropped until then.
}

void CGItemDropRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item pick-up and drop (client protocol); the frame is dropped until then. A thrown item goes
    // to CommonItemBagManager::UseBag first, and after the handler's own special items to
    // ItemMonsterSpawner::FindItem and CreateSpot.
}
