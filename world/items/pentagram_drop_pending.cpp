#include "world/items/pentagram_item.h"

int CPentagramSystem::DropPentagramItem(int /*monsterIndex*/)
{
    // TODO(build): CPentagramSystem::DropPentagramItem comes with the pentagram system of the item crafting.
    return 0;
}

void CPentagramSystem::RollPentagramSockets(int /*code*/, uint8_t (&/*slots*/)[5]) const
{
    // TODO(build): CPentagramSystem::RollPentagramSockets comes with the pentagram system of the item crafting.
}

const std::vector<PentagramElementRate>& CPentagramSystem::ElementRates() const
{
    // TODO(build): the element-rate table ("\\Items\\PentagramSystem\\PentagramItemDropRate.xml") comes with the
    // pentagram system of the item crafting.
    static const std::vector<PentagramElementRate> none;
    return none;
}
