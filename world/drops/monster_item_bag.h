#pragma once
// Monster bags: a fixed reward whenever a monster of one class is killed. The index
// "ItemBagManager\\MonsterItemBag.xml" names, for each bag, the monster class and the bag file; a class with
// at least one bag has its death drop made by its bags alone.
#include "world/drops/item_bag_file.h"

#include <cstdint>
#include <string>
#include <vector>

class MonsterItemBag : public ItemBagBase
{
public:
    void Clear() { ClearContents(); }
    void LoadFile(const std::string& path) { LoadContents(path, MONSTER_BAG_KIND); }
    // One item-or-zen drop: the item on the cell of the map (0, 0: the monster's own), the zen on the monster's
    // cell; true when something was dropped.
    bool DropItem(int monsterIndex, int map, int x, int y) const;

    int16_t MonsterID = 0;
    uint8_t DropItemCount = 0;
};

class MonsterItemBagManager
{
public:
    virtual ~MonsterItemBagManager() = default;

    // Empties the list, loads the index and every bag file it names.
    void LoadBags();
    void LoadIndex(const std::string& path);
    void Clear() { bags_.clear(); }
    // Runs every bag of the dead monster's class for its top damage dealer; true when at least one bag belongs to
    // the class and there is a dealer, whatever the bags gave.
    bool DropForMonster(int monsterIndex, int map);

    const std::vector<MonsterItemBag>& Bags() const { return bags_; }

private:
    std::vector<MonsterItemBag> bags_;
};

extern MonsterItemBagManager g_MonsterItemBagManager;
