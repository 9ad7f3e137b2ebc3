#include "world/combat/calc_common.h"

#include "world/data/moments.h"
#include "world/data/items/socket_option.h"
#include "world/objects/buff_operations.h"

namespace calc
{
int SpecialOptionCount(const CItem& item, int id)
{
    int n = 0;
    const int count = item.m_SpecialOptionCount < MAX_ITEM_SPECIAL_OPTION ? item.m_SpecialOptionCount
                                                                          : MAX_ITEM_SPECIAL_OPTION;
    for (int i = 0; i < count; ++i)
    {
        if (item.m_SpecialOption[i] == id)
            ++n;
    }
    return n;
}

const CItem* RiddenMount(const OBJECT_DATA& obj)
{
    if (obj.RidePetSlot == 0)
    {
        return nullptr;
    }
    const CItem& mount = Inv(obj, obj.RidePetSlot);
    return Present(mount) && mount.m_PetInUse != 0 ? &mount : nullptr;
}

bool HasBuff(OBJECT_DATA& obj, int buffIndex)
{
    return gObjHasBuffEffect(&obj, buffIndex);
}

int BuffValue(OBJECT_DATA& obj, int buffIndex)
{
    int value1 = 0;
    int value2 = 0;
    if (!Playing(obj) || !gObjGetBuffEffectValue(&obj, buffIndex, &value1, &value2))
    {
        return 0;
    }
    return value1;
}

int EffectTotal(OBJECT_DATA& obj, int effectType)
{
    return obj.Connected > PLAYER_LOGGED ? gObjGetTotalBuffEffectValue(&obj, effectType) : 0;
}

int CompanionOption(OBJECT_DATA& obj, int type)
{
    int value = 0;
    gMomentHelperOptionSum.Raise(&obj, value, type);
    return value;
}

bool IsSocketItem(const CItem& item)
{
    return gItemSocketOptionSystem.IsSocketItem(item);
}
}
