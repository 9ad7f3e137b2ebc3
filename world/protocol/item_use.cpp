#include "world/protocol/item_use.h"

void CGUseItemRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): item use (client protocol); the frame is dropped until then.
}
