#pragma once
// One item move of a player between positions of his own containers, by container kind: inside the inventory
// and its personal-shop area, to and from the warehouse, the mixing boxes that share the chaos box and the
// pentagram mix box; and the three moves of the mixing box with the event and companion inventories.
#include <cstdint>

class CItem;

// Container kinds, the same numbers as in the client's request.
enum ItemBoxKind : int
{
    BOX_INVENTORY = 0,
    BOX_TRADE = 1,
    BOX_WAREHOUSE = 2,
    BOX_CHAOS = 3,
    BOX_PSHOP = 4,
    BOX_DARK_TRAINER = 5,
    BOX_HARMONY_FIRST = 6,
    BOX_HARMONY_LAST = 9,
    BOX_EVENT_MIX = 10,
    BOX_SOCKET_FIRST = 11,
    BOX_SOCKET_EMPTY_ONLY = 15, // 15 and 16 take an item only into an empty box
    BOX_SOCKET_LAST = 16,
    BOX_PENTAGRAM = 17,
    BOX_SPRITE = 18,
    BOX_BOOTY_FIRST = 19,
    BOX_BOOTY_LAST = 20,
    BOX_EVENT_INVENTORY = 21,
    BOX_PEXI_INVENTORY = 22,
};

constexpr uint8_t ITEM_MOVE_REFUSED = 255;

// The kinds that keep their items in the chaos box: 3, 5-16, 19 and 20.
bool IsChaosBoxKind(int kind);
// Whether an item coming from the inventory may enter the box kind (notices for the refusals that have one).
bool BoxEntryAllowed(int aIndex, const CItem& item, int kind);

// Result: 0 to the inventory (or a stack fully merged), 2 to the warehouse, the box kind, or 255. The flags tell
// the caller which positions' durability to send; itemInfo is the client's 12-byte item, which a warehouse move
// of an errtel rewrites.
uint8_t gObjInventoryMoveItem(int aIndex, int source, int target, uint8_t& sourceChanged, uint8_t& targetChanged,
                              int sourceKind, int targetKind, uint8_t* itemInfo);
// Mixing box (kinds 3, 10) to the companion inventory: 22 or 255.
int gObjMoveBoxItemToPexiInventory(int aIndex, int boxPosition, int pexiPosition);
// Event inventory to the event mixing box: 10 or 255.
int gObjMoveEventItemToBox(int aIndex, int eventPosition, int boxPosition, const uint8_t* itemInfo);
// Event mixing box to the event inventory: 21 or 255.
int gObjMoveBoxItemToEventInventory(int aIndex, int boxPosition, int eventPosition);
