#include "world/objects/equipment_access.h"

namespace calc
{
namespace
{
CItem& EmptyItem()
{
    static CItem empty;
    empty.Clear();
    return empty;
}
}

CItem& Inv(OBJECT_DATA& obj, int position)
{
    if (obj.pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE)
    {
        return EmptyItem();
    }
    return obj.pInventory[position];
}

const CItem& Inv(const OBJECT_DATA& obj, int position)
{
    if (obj.pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE)
    {
        return EmptyItem();
    }
    return obj.pInventory[position];
}
}
