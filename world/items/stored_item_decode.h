#pragma once
// The item of one stored record as the warehouse and the event inventory answers read it back: the code with
// its empty and unknown forms, the options, the socket bytes of the socket items, the durability rules and
// the serial. The two stores differ in three rules, which the caller names.
#include <cstdint>

class CItem;
struct OBJECT_DATA;

struct StoredItemRules
{
    bool masteryRenumber;       // categories 7-11 with index 114-121 take the code 16 lower
    const char* storeName;      // the store in the 380-option line: "Inventory", "Event Inventory"
    bool capToStackMaximum;     // a durability above the code's stack maximum is lowered to it
};

constexpr StoredItemRules kWarehouseItemRules{true, "Inventory", true};
constexpr StoredItemRules kEventInventoryItemRules{false, "Event Inventory", false};

// Fills item from the 32 bytes of a record of the owner's store at position; false when the record holds no
// item that may be built (the empty form, a code without an attribute entry, the dropped key and ticket codes).
bool DecodeStoredItem(const OBJECT_DATA& owner, const uint8_t* record, int position, const StoredItemRules& rules,
                      CItem& item);
