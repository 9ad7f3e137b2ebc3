#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/buff_operations.h"

namespace
{
constexpr int kRequirementBuff = 142;
constexpr int kWingsPosition = 7;

bool IsEventMap(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97;
}

// A statistic with the amount that items and options added.
int WithItemBonus(int base, int32_t added)
{
    return base + added;
}

// Whether the user holds the buff that lowers every requirement comparison, and its value.
bool RequirementBuff(OBJECT_DATA& user, bool isUserSlot, int& value)
{
    value = 0;
    if (!isUserSlot || user.Connected != PLAYER_PLAYING)
        return false;
    for (const BuffSlot& slot : user.Buffs)
    {
        if (slot.BuffIndex == kRequirementBuff)
        {
            // The value of the first slot holding the buff; the buff table answers it.
            int second = 0;
            gObjGetBuffEffectValue(&user, kRequirementBuff, &value, &second);
            return true;
        }
    }
    return false;
}
}

int gObjCanEquipItem(int aIndex, const CItem& item, int mode)
{
    OBJECT_DATA* found = InventoryUser(aIndex);
    if (found == nullptr)
        return 0;
    OBJECT_DATA& user = *found;
    const int code = item.m_Code;

    if (mode != 1)
    {
        if (user.MapNumber != 10)
            return 1;
        const bool brokenMount = (code == ItemCode(13, 3) || code == ItemCode(13, 37)) && item.m_Durability == 0.0f;
        if (brokenMount)
            return 1;
        if (code == ItemCode(13, 3) || code == ItemCode(13, 4) || code == ItemCode(13, 37))
            return user.pInventory[kWingsPosition].IsItem() ? 1 : 0;
        return 1;
    }

    if (gObjInventoryCheckSerialDuplicate(aIndex, item.m_Serial) == 0 ||
        gObjWarehouseCheckSerialDuplicate(aIndex, item.m_Serial) == 0)
        return 0;
    if (item.m_Durability <= 0.0f)
        return 0;
    if (user.PathWalking != 0)
        return 0;
    if (IsEventMap(user.MapNumber))
        return 0;
    if (item.IsClass(user.Class, user.ChangeUp) == 0)
        return 0;

    int r = 0;
    const bool buff = RequirementBuff(user, true, r);
    if (WithItemBonus(user.Strength, user.AddStrength) - r < item.m_RequireStrength - item.m_HarmonyStrengthReduce)
        return 0;
    if (WithItemBonus(user.Dexterity, user.AddDexterity) - r < item.m_RequireDexterity - item.m_HarmonyDexterityReduce)
        return 0;
    if (code < ItemCode(12, 0))
    {
        if (WithItemBonus(user.Vitality, user.AddVitality) - r < item.m_RequireVitality)
            return 0;
        if (WithItemBonus(user.Energy, user.AddEnergy) - r < item.m_RequireEnergy)
            return 0;
    }
    const int command = buff ? (user.Class == 4 ? user.Leadership - r : 0) : user.Leadership;
    if (WithItemBonus(command, user.AddLeadership) < item.m_RequireCommand)
        return 0;

    if (EquipRequirementLevel(user) < item.m_RequireLevel)
        return 0;

    if (code == ItemCode(13, 2) && (user.MapNumber == 10 || user.MapNumber == 7))
        return 0;
    if (code == ItemCode(13, 3) && user.MapNumber == 10)
        return 0;
    return 1;
}
