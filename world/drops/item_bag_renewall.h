#pragma once
// The renewal bag store: "ItemBagManager\\ItemBagRenewall.xml" ties each bag to an item, a monster or an event,
// with one bag file per entry under "ItemBagManager\\ItemBagRenewall\\". It is loaded and reloaded; no drop,
// item-use or reward rule reads it (the common, event and monster bags serve those roads).
#include "world/drops/drop_rolls.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ITEMBAG_EX_ITEM
{
    int32_t ItemCode = -1; // -1 outside 0-16383
    uint8_t MinLvl = 0;
    uint8_t MaxLvl = 0;
    uint8_t Durability = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    uint8_t Exc[DROP_EXC_BYTES] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    uint8_t Ancient = 0;
    uint8_t SocketCount = 0;
    uint8_t ElementType = 0;
    int32_t PeriodItem = 0;
    uint8_t PexiEvolutionCat = 0;
    int32_t PexiEvolutionIndex = 0;
};

struct ITEMBAG_EX_DROP
{
    int32_t AreaIndex = 0;
    int32_t DropIndex = 0; // counted over the whole file
    int32_t Rate = 0;
    int32_t Count = 0;
    // the area's class switches
    int32_t DW = 0;
    int32_t DK = 0;
    int32_t FE = 0;
    int32_t MG = 0;
    int32_t DL = 0;
    int32_t SUM = 0;
    int32_t RF = 0;
    int32_t GL = 0;
};

struct ITEMBAG_EX_AREA
{
    int32_t AreaIndex = 0;
    int32_t MapNumber = 0;
    int32_t BagUseRate = 0;
    std::vector<ITEMBAG_EX_DROP> Drops;
};

class CItemBagEx
{
public:
    virtual ~CItemBagEx() = default;

    // Reads "ItemBagManager\\ItemBagRenewall\\" + the file name; a file that does not parse leaves the bag empty.
    void LoadFile(const std::string& fileName);

    int32_t ItemRate = 0;
    int32_t MoneyDrop = 0;
    int32_t BagUseEffect = 0;
    int32_t RewardType = 0;
    int32_t QuellC = 0;
    int32_t QuellP = 0;
    int32_t DuziriPoint = 0;
    std::map<int32_t, ITEMBAG_EX_AREA> Areas;
    std::map<int32_t, std::vector<ITEMBAG_EX_ITEM>> Items; // by drop number
};

struct ITEMBAG_EX_ENTRY
{
    int32_t ItemCode = -1;
    int32_t ItemLevel = 0;
    int32_t MonsterIndex = 0;
    int32_t EventIndex = 0;
    std::string FileName; // at most 79 characters
    CItemBagEx Bag;
};

class CItemBagRenewall
{
public:
    virtual ~CItemBagRenewall() = default;

    // Reads the index and every bag file; an index that does not parse keeps the entries of the last load.
    void LoadBags(const std::string& path);

    const std::map<int32_t, ITEMBAG_EX_ENTRY>& Entries() const { return entries_; }

private:
    std::map<int32_t, ITEMBAG_EX_ENTRY> entries_;
};

extern CItemBagRenewall g_ItemBagRenewall;
