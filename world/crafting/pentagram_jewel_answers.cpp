#include "world/crafting/pentagram_jewel_answers.h"

#include "world/items/pentagram_item.h"

void DGAnsPentagramJewelList(const uint8_t* frame, int size)
{
    gPentagramSystem.DGAnsPentagramJewelInfo(frame, size);
}
