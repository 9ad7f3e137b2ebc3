#include "world/links/event_inventory_answers.h"

void DGLoadEventInvenItem(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (companion inventory list and event inventory storage)
}
