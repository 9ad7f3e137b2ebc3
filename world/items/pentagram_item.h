#pragma once
// The pentagram items: which codes are pentagrams, and what the monster drops ask of the pentagram system.
#include <cstdint>
#include <vector>

class CItem;

// The codes that carry pentagram slots: category 12 indexes 200-220, and index 306-310 of any category.
inline bool IsPentagramSlotCode(int code)
{
    const int category = code / 512;
    const int index = code % 512;
    return code >= 0 && ((category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310));
}

// One row of the element-rate table: a server code and the rates per 10000 of fire, water, wind, earth and the
// fifth element.
struct PentagramElementRate
{
    int32_t ServerCode = 0;
    int32_t Rates[5] = {};
};

class CPentagramSystem
{
public:
    virtual ~CPentagramSystem() = default;

    bool IsPentagramItem(int code) const;
    // true for an errtel code
    bool IsErrtel(int code) const;
    // removes the jewel records of the user's pentagram item
    void DeletePentagramItemJewels(int index, const CItem& item);
    // saves the jewels of the user's pentagram items of the inventory (0) or the warehouse (1)
    void GDSavePentagramJewelInfo(int index, int store);
    // The trade of pentagram items: the jewel records of an errtel to the partner, the trades left of the
    // box's pentagram items (false when one has none left) and whether the jewel records of both boxes can move.
    void GCTradePentagramJewelSend(int partnerIndex, int ownerIndex, const CItem& item);
    bool CheckTradeCount(int index);
    bool IsEnableTransPentagramJewelInfo(int index, int partnerIndex);
    // The storage of one jewel record: its insertion (C1 30 E3) and its deletion (C1 20 E2).
    void GDInsertPentagramJewel(int index, int box, int jewelIndex, int itemType, int itemIndex, int mainAttribute,
                                int jewelLevel, const uint8_t (&ranks)[10]);
    void GDDelPentagramJewel(int index, int box, int jewelIndex);
    // The errtel records of the pentagram items in the seller's personal shop, to the one viewing it.
    void GCPShopPentagramJewelSend(int recipientIndex, int sellerIndex);
    // true when the item has no errtels or the user's errtel table has free records for them
    bool HasFreeJewelRecords(int index, const CItem& item);
    // Rolls and creates a pentagram item for the killed monster's top damage dealer; 1 when one was created.
    int DropPentagramItem(int monsterIndex);
    // Marks the open slots (1) of a new errtel item in the five slot bytes.
    void RollPentagramSockets(int code, uint8_t (&slots)[5]) const;
    // The element-rate table (at most 14 rows).
    const std::vector<PentagramElementRate>& ElementRates() const;
    // true for an errtel (a pentagram jewel item)
    bool IsErrtel(const CItem& item) const;
    // Moves an errtel's jewel records: direction 0 warehouse to inventory, 1 inventory to warehouse.
    void MoveJewelRecords(int index, CItem& item, int direction);
    // C2 EE with the user's errtel records of the box (0 inventory, 1 warehouse).
    void GCPentagramJewelListSend(int index, int box);
};

extern CPentagramSystem gPentagramSystem;
