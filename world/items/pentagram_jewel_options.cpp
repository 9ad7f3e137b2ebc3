#include "world/items/pentagram_jewel_options.h"

#include "world/data/items/item_attribute.h"

constinit std::array<PentagramJewelOption, PENTAGRAM_JEWEL_OPTION_ROWS> PentagramJewelOptionTable::jewelOptions_{};
constinit const PentagramJewelOptionTable gPentagramJewelOptions{};

bool PentagramJewelOptionTable::IsJewelOptionCode(int code) const
{
    for (const PentagramJewelOption& r : jewelOptions_)
        if (r.ItemCat != 0 && r.ItemIndex != 0 && ItemCode(r.ItemCat, r.ItemIndex) == code)
            return true;
    return false;
}
