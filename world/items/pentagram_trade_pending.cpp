#include "world/items/pentagram_item.h"

bool CPentagramSystem::IsErrtel(int /*code*/) const
{
    // TODO(build): the errtel option table comes with the pentagram system of the item crafting.
    return false;
}

void CPentagramSystem::DeletePentagramItemJewels(int /*index*/, const CItem& /*item*/)
{
    // TODO(build): the pentagram jewel records come with the pentagram system of the item crafting.
}

void CPentagramSystem::GDSavePentagramJewelInfo(int /*index*/, int /*store*/)
{
    // TODO(build): the jewel save C2 E1 comes with the pentagram system of the item crafting.
}

void CPentagramSystem::GCTradePentagramJewelSend(int /*partnerIndex*/, int /*ownerIndex*/, const CItem& /*item*/)
{
    // TODO(build): the jewel records of a traded errtel come with the pentagram system of the item crafting.
}

bool CPentagramSystem::CheckTradeCount(int /*index*/)
{
    // TODO(build): the trades left of pentagram items come with the pentagram system of the item crafting.
    return true;
}

bool CPentagramSystem::IsEnableTransPentagramJewelInfo(int /*index*/, int /*partnerIndex*/)
{
    // TODO(build): the jewel record transfer comes with the pentagram system of the item crafting.
    return true;
}

void CPentagramSystem::GDInsertPentagramJewel(int /*index*/, int /*box*/, int /*jewelIndex*/, int /*itemType*/,
                                              int /*itemIndex*/, int /*mainAttribute*/, int /*jewelLevel*/,
                                              const uint8_t (&/*ranks*/)[10])
{
    // TODO(build): the jewel record insert C1 30 E3 comes with the pentagram system of the item crafting.
}

void CPentagramSystem::GDDelPentagramJewel(int /*index*/, int /*box*/, int /*jewelIndex*/)
{
    // TODO(build): the jewel record delete C1 20 E2 comes with the pentagram system of the item crafting.
}

void CPentagramSystem::GCPShopPentagramJewelSend(int /*recipientIndex*/, int /*sellerIndex*/)
{
    // TODO(build): the errtel records of a personal shop's pentagram items come with the pentagram system of
    // the item crafting.
}

bool CPentagramSystem::HasFreeJewelRecords(int /*index*/, const CItem& /*item*/)
{
    // TODO(build): the free errtel records of a user come with the pentagram system of the item crafting.
    return true;
}
