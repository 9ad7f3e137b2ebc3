#include "world/items/item_rebuild.h"

int CurrentMaximumDurability(const CItem& item)
{
    return CalcItemDurability(item.m_Code, item.m_Level, item.IsExcellentOrSocketed(), item.GetSetTypeBits(),
                              item.m_Socket);
}

void RescaleToCurrentMaximum(CItem& item)
{
    if (item.m_MaxDurability <= 0.0f)
        return;
    const float maximum = static_cast<float>(CurrentMaximumDurability(item));
    item.m_Durability = maximum * item.m_Durability / item.m_MaxDurability;
}

void RebuildWithOwnOptions(CItem& item)
{
    item.Build(item.m_Code, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent,
               item.m_SetOption, item.m_Option380, item.m_Socket, item.m_SocketBonus, item.m_Period);
}
