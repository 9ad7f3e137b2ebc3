#pragma once
// Global stores put back as the program starts them, by the fixtures that fill them: one process runs every
// test, in any order, and what a fixture loads must not reach the tests after it.
#include "world/data/items/item_attribute.h"

#include <cstring>
#include <memory>

// Each store destroyed and made again in its place, as static initialisation made it; its destructor ends what
// a load started (a thread, a registration).
template <class... Stores>
void RebuildStores(Stores&... stores)
{
    ((std::destroy_at(&stores), std::construct_at(&stores)), ...);
}

// The item table as before any item list was read: no item has a size, a name or a price.
inline void ClearItemTable()
{
    std::memset(static_cast<void*>(ItemAttribute), 0, sizeof(ItemAttribute));
}

// For a test without a fixture of its own: the item table emptied when the test ends, however it ends.
struct ItemTableScope
{
    ItemTableScope() = default;
    ItemTableScope(const ItemTableScope&) = delete;
    ItemTableScope& operator=(const ItemTableScope&) = delete;
    ~ItemTableScope() { ClearItemTable(); }
};
