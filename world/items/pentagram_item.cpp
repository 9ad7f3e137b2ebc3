#include "world/items/pentagram_item.h"

#include "world/items/item_attribute.h"

CPentagramSystem gPentagramSystem;

bool CPentagramSystem::IsPentagramItem(int code) const
{
    if (code == ItemCode(12, 144) || code == ItemCode(12, 145) || code == ItemCode(12, 148))
        return true;
    // TODO(build): the codes of the pentagram option table ("\\Items\\PentagramSystem\\PentagramOption.xml")
    return false;
}
