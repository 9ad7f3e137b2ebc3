#pragma once
// Common bags: an item that a player opens by throwing it out of the inventory. The index
// "ItemBagManager\\CommonItemBag.xml" maps an item code and level to one bag file.
#include "common/packet_frame.h"
#include "world/drops/item_bag_file.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// C1 F3 40, sent to the opener for each roll that gave something.
struct PMSG_ITEMBAG_EFFECT
{
    PBMSG_HEAD2 h;
    uint8_t kind;  // 0, 2 or 58 for the effects 1, 2 and 3
    uint8_t first; // effects 1 and 2: x of the roll's cell; 3: high byte of the opener's index
    uint8_t second;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_ITEMBAG_EFFECT) == 7);

class CommonItemBag : public ItemBagBase
{
public:
    // The record the index loader starts from: every field of the file emptied.
    void Clear() { ClearContents(); }
    void LoadFile(const std::string& path) { LoadContents(path, COMMON_BAG_KIND); }
    // True when an item or a money pile was asked for, or the money outcome met the money cap; destination is an
    // item creation code (the user's map), 255 with no cell.
    bool DropItem(int userIndex, int destination, int x, int y) const;

    uint16_t ItemType = 0;
    uint16_t ItemIndex = 0;
    uint8_t ItemLevel = 0; // 255 every level
    uint16_t MinLevel = 0;
    uint8_t Effect = 0;
    uint8_t DropItemCount = 0;

private:
    bool DropBeginnerPentagramBox(const OBJECT_DATA& user) const;
};

class CommonItemBagManager
{
public:
    virtual ~CommonItemBagManager() = default;

    // Empties the list, loads the index and every bag file it names.
    void LoadBags();
    void LoadIndex(const std::string& path);
    void Clear() { bags_.clear(); }
    // 2 when no bag answers to the item; 1 when the bag was opened and every roll gave something; 0 otherwise.
    uint8_t UseBag(int userIndex, int itemCode, int itemLevel);

    const std::vector<CommonItemBag>& Bags() const { return bags_; }

private:
    std::vector<CommonItemBag> bags_;
};

extern CommonItemBagManager g_CommonItemBagManager;
