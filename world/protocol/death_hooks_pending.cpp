// Client-protocol operations that the death penalties and player kills call; they come with the client
// protocol's item drop.
#include "world/protocol/item_pick_drop.h"

int CGItemDropRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/, int /*forced*/)
{
    // TODO(build): the forced item drop comes with the client protocol's item pick-up and drop.
    return 0;
}
