#pragma once
// The per-level monster drop item lists built from the monster attribute table: for every level a monster of
// the table has, the items that drop from a monster of that level, with the level each drops at.
#include <cstdint>
#include <map>
#include <vector>

constexpr int MAX_MONSTER_LEVEL_ITEMS = 1000;

struct MonsterLevelItem
{
    int16_t Code = -1;
    uint8_t Level = 0;
};

class CMonsterItemMng
{
public:
    virtual ~CMonsterItemMng() = default;

    // Rebuilds the lists from the monster attribute table and the item attribute table.
    void Init();
    // The list of that monster level; empty when no monster of the table has the level.
    const std::vector<MonsterLevelItem>& ItemsOfLevel(int level) const;

private:
    std::map<int, std::vector<MonsterLevelItem>> lists_;
};

extern CMonsterItemMng g_MonsterItemMng;
