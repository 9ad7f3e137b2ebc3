#include "world/drops/monster_item_bag.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/objects/cell_queries.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"

#include <pugixml.hpp>

MonsterItemBagManager g_MonsterItemBagManager;

namespace
{
constexpr int kDropCellRange = 3;
constexpr ItemBagRollRules kMonsterRules{true, true, false, false};

const ItemBagRewardLines kMonsterLines{
    [](const OBJECT_DATA&) { gLog.LogAdd("[MonsterItemBag] Set item drop"); },
    [](const OBJECT_DATA& u, int32_t amount) {
        gLog.LogAdd("[%s][%s] [MonsterItemBag] Ruud Obtained %d", u.AccountID, u.Name, amount);
    },
    [](const OBJECT_DATA& u, int32_t amount) {
        gLog.LogAdd("[%s][%s] [MonsterItemBag] Coin Obtained %d", u.AccountID, u.Name, amount);
    },
};
} // namespace

bool MonsterItemBag::DropItem(int monsterIndex, int map, int x, int y) const
{
    const OBJECT_DATA* monster = drops::ObjectAt(monsterIndex);
    if (monster == nullptr)
        return false;
    int32_t money = 0;
    ItemBagRolledItem rolled;
    switch (Roll(kMonsterRules, money, rolled))
    {
    case ItemBagOutcome::Nothing:
        return false;
    case ItemBagOutcome::Money:
        // The zen lies where the monster fell, not on the drop cell.
        if (IsValidMapNumber(monster->MapNumber))
            MapC[monster->MapNumber].PlaceMoney(static_cast<uint32_t>(money), monster->X, monster->Y);
        gLog.LogAdd("[MonsterItemBag] Drop Zen [%s][%s] [%d Zen]", monster->AccountID, monster->Name, money);
        return true;
    case ItemBagOutcome::Item:
        break;
    }
    if (x == 0 && y == 0)
    {
        x = monster->X;
        y = monster->Y;
    }
    const drops::DropItemRequest item =
        ItemBagRequest(rolled, monsterIndex, map, x, y, drops::IndexOf(drops::TopDamageDealer(*monster)));
    drops::CreateDropItem(item);
    LogItemBagItem("[MonsterItemBag]", *monster, item);
    return true;
}

void MonsterItemBagManager::LoadBags()
{
    Clear();
    LoadIndex(gConfigread.BuildDataPath(MONSTER_BAG_KIND.indexFile));
    LoadBagFiles(bags_);
}

void MonsterItemBagManager::LoadIndex(const std::string& path)
{
    ReadBagIndex(path, MONSTER_BAG_KIND, bags_, [](MonsterItemBag& bag, const pugi::xml_node& n) {
        bag.MonsterID = static_cast<int16_t>(drops::XmlInt(n, "MonsterID"));
        bag.DropItemCount = static_cast<uint8_t>(drops::XmlInt(n, "DropItemCount"));
        bag.SetItemDropRate = drops::XmlInt(n, "SetItemDropRate");
    });
}

bool MonsterItemBagManager::DropForMonster(int monsterIndex, int map)
{
    const OBJECT_DATA* monster = drops::ObjectAt(monsterIndex);
    if (monster == nullptr)
        return false;
    OBJECT_DATA* dealer = drops::TopDamageDealer(*monster);
    if (dealer == nullptr)
        return false;
    // Cells are sought on the map the items land on: around the dealer when he stands on it, else around the
    // monster (a dealer who left the map would have his cell read on the wrong terrain).
    const OBJECT_DATA& around = dealer->MapNumber == map ? *dealer : *monster;
    bool matched = false;
    for (const MonsterItemBag& bag : bags_)
    {
        if (bag.MonsterID != static_cast<int16_t>(monster->Class))
            continue;
        matched = true;
        bag.RewardSetItem(*dealer, SetItemRoll::CLibrary, map, around.X, around.Y, kMonsterLines);
        bag.RewardRuud(*dealer, kMonsterLines);
        bag.RewardCoin(*dealer, kMonsterLines);
        for (int i = 0; i < bag.DropItemCount; ++i)
        {
            uint8_t x = static_cast<uint8_t>(around.X);
            uint8_t y = static_cast<uint8_t>(around.Y);
            if (GetRandomDropCell(map, x, y, kDropCellRange, kDropCellRange) == 0)
            {
                x = static_cast<uint8_t>(around.X);
                y = static_cast<uint8_t>(around.Y);
            }
            bag.DropItem(monsterIndex, map, x, y);
        }
    }
    return matched;
}
