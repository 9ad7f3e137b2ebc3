#include "world/links/item_create_answer.h"

void ItemSerialCreateRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (item creation)
}
