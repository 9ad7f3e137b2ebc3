#pragma once
// The drop manager (\\Monsters\\DropManager.xml): rules by monster, map and killer level that give a coin reward
// and items of their own weighted lists; and the map zen table (\\Maps\\ZenDrop.xml).
#include "world/drops/drop_rolls.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct ITEMDROP_ITEM
{
    uint8_t Cat = 0;
    uint16_t Index = 0;
    uint8_t ItemMinLevel = 0;
    uint8_t ItemMaxLevel = 0;
    uint8_t Durability = 255; // loaded, not used
    uint8_t Skill = 0;        // 255 random
    uint8_t Luck = 0;         // 255 random
    uint8_t Option = 0;       // 255 random 0-6
    uint8_t Exc[DROP_EXC_BYTES] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    uint8_t SetItem = 0;
    uint8_t SocketCount = 0; // 0: the item's own socket rule
    uint8_t ElementalItem = 0; // 0 or 255 random
    uint8_t PexiEvolutionItemCat = 255;
    uint16_t PexiEvolutionItemIndex = 65535;
    int32_t DropRate = 0;
    int32_t Duration = 0;
};

struct ITEMDROP_MONSTER
{
    uint16_t Index = 0; // 65535 any; 65535 sets no limit on the levels
    uint16_t MonsterMinLevel = 0;
    uint16_t MonsterMaxLevel = 0;
    uint8_t MapNumber = 0; // 255 any
    int32_t ItemRate = 0;  // per 10000
    uint8_t ItemCount = 0;
    uint8_t CoinReward = 0;
    uint8_t CoinType = 0;
    int32_t CoinValue = 0;
    uint16_t PlayerMinLevel = 1;
    uint16_t PlayerMaxLevel = 730;
    std::vector<std::shared_ptr<ITEMDROP_ITEM>> Items;
};

struct ZEN_DROP_MAP
{
    uint8_t MapNumber = 0;
    int32_t MinMoneyCount = 0;
    int32_t MaxMoneyCount = 0;
};

class CItemDrop
{
public:
    virtual ~CItemDrop() = default;

    // "\\Monsters\\DropManager.xml"
    void LoadDropManager(const std::string& path);
    // True when the manager dropped its items (the ordinary drop must not follow).
    bool DropItem(OBJECT_DATA* killer, OBJECT_DATA* monster);
    std::shared_ptr<ITEMDROP_MONSTER> SelectRule(OBJECT_DATA* killer, OBJECT_DATA* monster) const;
    // Gives the chosen rule's coin reward; the items drawn from its list.
    std::vector<std::shared_ptr<ITEMDROP_ITEM>> PickItems(OBJECT_DATA* killer, OBJECT_DATA* monster) const;
    std::shared_ptr<ITEMDROP_ITEM> PickItem(const ITEMDROP_MONSTER& rule) const;

    // "\\Maps\\ZenDrop.xml"
    void LoadZenDrop(const std::string& path);
    int MapZenDropAmount(int map, int monsterLevel) const;

    int32_t DropUseRate() const { return dropUseRate_; }
    const std::vector<std::shared_ptr<ITEMDROP_MONSTER>>& Rules() const { return rules_; }
    bool ZenEnabled() const { return zenEnable_ != 0; }
    const std::map<int, ZEN_DROP_MAP>& ZenRows() const { return zenRows_; }

private:
    int32_t dropUseRate_ = 0; // per 1,000,000
    std::vector<std::shared_ptr<ITEMDROP_MONSTER>> rules_;
    uint8_t zenEnable_ = 0;
    uint8_t zenMultiplyByMonsterLevel_ = 0;
    int32_t zenMultiplyChanceRate_ = 0; // per 10000
    std::map<int, ZEN_DROP_MAP> zenRows_;
};

extern CItemDrop ItemDrop;

// The zen a monster of that level drops on that map, by the map's row of the map zen table; 0 when the
// table is off or has no row for the map.
int GetMapZenDropAmount(int map, int monsterLevel);
