#include "world/crafting/pentagram_jewel_answers.h"

void DGAnsPentagramJewelList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the errtel records into the user (item crafting).
}
