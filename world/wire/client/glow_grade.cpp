#include "world/wire/client/glow_grade.h"

#include "world/data/inventory_object.h"
#include "world/data/items/item.h"

int GlowGradeOfLevel(int level)
{
    // Levels 0-2 and any level not listed glow 0.
    static constexpr int kGrades[16] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7};
    return level >= 0 && level < 16 ? kGrades[level] : 0;
}

int ItemLevelToGlowGrade(int aIndex, int position)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE)
        return 0;
    return GlowGradeOfLevel(user->pInventory[position].m_Level);
}
