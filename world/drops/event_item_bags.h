#pragma once
// Event bags: reward bags that game features hand out by number. The index "ItemBagManager\\EventItemBag.xml"
// gives each bag file a number (several files may share one); a bag is opened into the user's inventories, into
// an item record of the caller, onto the ground near the user, or into the user's reward storage.
#include "world/drops/item_bag_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CItem;

class EventItemsBags : public ItemBagBase
{
public:
    void Clear() { ClearContents(); }
    void LoadFile(const std::string& path) { LoadContents(path, EVENT_BAG_KIND); }

    // The four roads of one roll; each true when it gave something.
    bool GiveItemToInventory(int userIndex) const;
    // The record takes the last item rolled; a money outcome leaves it as it was.
    bool BuildItem(int userIndex, CItem& item) const;
    bool DropItem(int userIndex, int destination, int x, int y) const;
    bool GiveItemToVuziruvCase(int userIndex, uint8_t rewardSource) const;

    uint8_t DropItemCount = 0;
    uint8_t Type = 0; // the bag number
};

class EventItemsBagManager
{
public:
    virtual ~EventItemsBagManager() = default;

    // Empties the list, loads the index and every bag file it names.
    void LoadBags();
    void LoadIndex(const std::string& path);
    void Clear() { bags_.clear(); }

    // Each opens every bag of the number in list order: 0 when no bag has the number, else 1 when every roll of
    // every one of them gave something.
    uint8_t GiveItemsToInventory(int bagNumber, int userIndex);
    uint8_t MakeItemsForUser(int bagNumber, int userIndex, CItem& item);
    uint8_t DropItemsNearUser(int bagNumber, int userIndex);
    // The bag's items for the user on free cells of the 2 x 2 area around the centre object (-1: the user).
    uint8_t DropItemsAround2x2(int bagNumber, int userIndex, int centreIndex = -1);
    uint8_t GiveItemsToVuziruvCase(int bagNumber, int userIndex, uint8_t rewardSource);

    const std::vector<EventItemsBags>& Bags() const { return bags_; }

private:
    // Runs open(bag, user) on every bag of the number; its answer is whether all of that bag's rolls gave.
    uint8_t OpenBags(int bagNumber, int userIndex,
                     const std::function<bool(const EventItemsBags&, OBJECT_DATA&)>& open) const;

    std::vector<EventItemsBags> bags_;
};

extern EventItemsBagManager g_EventItemsBagManager;

// The bag's rolled item created for the user: a kind-12 item into the event inventory, any other into the
// inventory. False when the bag gives nothing.
bool CreateBagItemForUser(int bagNumber, int userIndex);
