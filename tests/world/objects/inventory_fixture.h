#pragma once
// The world objects fixture with a player whose inventory starts empty, and a way to put items in it.
#include "world/data/items/item.h"
#include "world_objects_fixture.h"

class PlayerInventoryTest : public WorldObjectsTest
{
protected:
    OBJECT_DATA& Player(const char* name)
    {
        OBJECT_DATA& u = User(kFirstUser, name, 0, 10, 10);
        for (int position = 0; position < INVENTORY_SIZE; ++position)
            u.pInventory[position].Clear();
        return u;
    }
    static CItem& Put(OBJECT_DATA& u, int position, int code, float durability = 1, int level = 0)
    {
        CItem& item = u.pInventory[position];
        item.m_Code = static_cast<int16_t>(code);
        item.m_Level = static_cast<int16_t>(level);
        item.m_Durability = durability;
        return item;
    }
};
