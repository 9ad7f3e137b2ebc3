#include "world/monsters/monster_item_mng.h"

#include "world/data/items/item_attribute.h"
#include "world/data/monsters/monster_attr.h"

#include <algorithm>

CMonsterItemMng g_MonsterItemMng;

namespace
{
std::vector<MonsterLevelItem> ItemsDroppedAt(int monsterLevel)
{
    std::vector<MonsterLevelItem> items;
    for (int code = 0; code <= MAX_ITEM_LIST_CODE && items.size() < MAX_MONSTER_LEVEL_ITEMS; ++code)
    {
        const int level = GetDropItemLevel(code / MAX_ITEM_INDEX, code % MAX_ITEM_INDEX, monsterLevel);
        if (level >= 0)
            items.push_back({static_cast<int16_t>(code), static_cast<uint8_t>(level)});
    }
    return items;
}
} // namespace

void CMonsterItemMng::Init()
{
    lists_.clear();
    for (int slot = 0; slot < gMAttr.Count(); ++slot)
    {
        const int level = std::max(gMAttr.At(slot).Level, 0);
        if (lists_.find(level) == lists_.end())
            lists_.emplace(level, ItemsDroppedAt(level));
    }
}

const std::vector<MonsterLevelItem>& CMonsterItemMng::ItemsOfLevel(int level) const
{
    static const std::vector<MonsterLevelItem> kNone;
    const auto found = lists_.find(level);
    return found != lists_.end() ? found->second : kNone;
}
