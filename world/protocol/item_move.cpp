#include "world/protocol/item_move.h"

void CGInventoryItemMoveRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item moves and equipment change (client protocol); the frame is dropped until then.
}
