#include "world/economy/custom_gift_item.h"

CustomGiftItem g_CustomGiftItem;

void CustomGiftItem::LoadGiftItem(const std::string& /*path*/)
{
    // TODO(build): CustomGiftItem::LoadGiftItem comes with the economy and player services.
}

void CustomGiftItem::LoadGiftSeals(const std::string& /*path*/)
{
    // TODO(build): CustomGiftItem::LoadGiftSeals comes with the economy and player services.
}

void CustomGiftItem::LoadGiftItems(const std::string& /*path*/)
{
    // TODO(build): CustomGiftItem::LoadGiftItems comes with the economy and player services.
}

void CustomGiftItem::LoadGiftMessage()
{
    // TODO(build): CustomGiftItem::LoadGiftMessage comes with the economy and player services.
}
