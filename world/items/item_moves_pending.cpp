// What the item moves, pick-up and drop ask of item parts that are not built yet: the pentagram jewels.
#include "world/items/pentagram_item.h"

bool CPentagramSystem::IsErrtel(const CItem& /*item*/) const
{
    // TODO(build): the errtels come with the pentagram items of the item crafting.
    return false;
}

void CPentagramSystem::MoveJewelRecords(int /*index*/, CItem& /*item*/, int /*direction*/)
{
    // TODO(build): the errtel jewel records come with the pentagram items of the item crafting.
}

void CPentagramSystem::GCPentagramJewelListSend(int /*index*/, int /*box*/)
{
    // TODO(build): C2 EE comes with the pentagram items of the item crafting.
}
