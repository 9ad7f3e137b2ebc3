#include "world/items/lucky_armour_codes.h"

#include "world/data/items/item_attribute.h"

bool IsLuckyArmourCode(int code)
{
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    if (category < 7 || category > 11)
        return false;
    if (index == 96 || index == 97)
        return true;
    // Helms stop at 70 with 72 beside them; gloves stop at 71; the others run to 72.
    const int last = category == 7 ? 70 : category == 10 ? 71 : 72;
    return (index >= 62 && index <= last) || (category == 7 && index == 72);
}
