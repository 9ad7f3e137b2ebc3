#include "world/protocol/item_pick_drop.h"

void CGItemGetRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item pick-up and drop (client protocol); the frame is dropped until then.
}

void CGItemDropRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item pick-up and drop (client protocol); the frame is dropped until then.
}
