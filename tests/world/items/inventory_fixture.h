#pragma once
// A two-slot object table with the boxes of one user, over the fixture item list.
#include "item_test_data.h"
#include "world/base/config_read.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_inf.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

class InventoryFixture : public itemtest::FixtureItemsSuite
{
protected:
    static constexpr int kUser = 1; // slot 0 is a monster slot

    void SetUp() override
    {
        if (!saved_)
        {
            savedTable_ = gObj;
            savedFirstUser_ = gConfigread.FirstUserIndex;
            savedTotal_ = gConfigread.TotalObjectCount;
            saved_ = true;
        }
        objects_ = std::make_unique<OBJECT_DATA[]>(2);
        gObj = objects_.get();
        gConfigread.FirstUserIndex = kUser;
        gConfigread.TotalObjectCount = 2;

        OBJECT_DATA& u = gObj[kUser];
        u.m_Index = kUser;
        u.Type = OBJ_USER;
        u.Connected = PLAYER_PLAYING;
        u.Class = 1;
        u.Level = 100;
        u.Strength = 500;
        u.Dexterity = 500;
        u.Vitality = 500;
        u.Energy = 500;
        u.Leadership = 500;
        u.MapNumber = 0;
        std::snprintf(u.AccountID, sizeof(u.AccountID), "account");
        std::snprintf(u.Name, sizeof(u.Name), "hero");
        inventory1_.fill(CItem());
        inventory2_.fill(CItem());
        map1_.fill(GRID_FREE);
        map2_.fill(GRID_FREE);
        event1_.fill(CItem());
        event2_.fill(CItem());
        eventMap1_.fill(GRID_FREE);
        eventMap2_.fill(GRID_FREE);
        warehouse_.fill(CItem());
        warehouseMap_.fill(GRID_FREE);
        chaos_.fill(CItem());
        pexi1_.fill(CItem());
        pexi2_.fill(CItem());
        chaosMap_.fill(GRID_FREE);
        u.Inventory1 = inventory1_.data();
        u.Inventory2 = inventory2_.data();
        u.InventoryMap1 = map1_.data();
        u.InventoryMap2 = map2_.data();
        u.pInventory = u.Inventory1;
        u.pInventoryMap = u.InventoryMap1;
        u.EventInventory1 = event1_.data();
        u.EventInventory2 = event2_.data();
        u.EventInventoryMap1 = eventMap1_.data();
        u.EventInventoryMap2 = eventMap2_.data();
        u.pEventInventory = u.EventInventory1;
        u.pEventInventoryMap = u.EventInventoryMap1;
        u.pWarehouse = warehouse_.data();
        u.pWarehouseMap = warehouseMap_.data();
        u.PexiInventory1 = pexi1_.data();
        u.PexiInventory2 = pexi2_.data();
        u.pPexiInventory = u.PexiInventory1;
        u.pChaosBox = chaos_.data();
        u.pChaosBoxMap = chaosMap_.data();
        u.Magic = magic_.data();
        u.MagicBackup = magicBackup_.data();
        userData_ = std::make_unique<USER_DATA>();
        u.lpUserData = userData_.get();
    }

    void TearDown() override
    {
        saved_ = false;
        gObj = savedTable_;
        gConfigread.FirstUserIndex = savedFirstUser_;
        gConfigread.TotalObjectCount = savedTotal_;
    }

    OBJECT_DATA& User() { return gObj[kUser]; }

    static CItem Make(int code, int level = 0, uint64_t serial = 0, float durability = -1.0f)
    {
        CItem item;
        item.m_Level = static_cast<int16_t>(level);
        item.m_Serial = serial;
        item.m_Durability = 255.0f;
        item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        item.m_Durability = durability < 0 ? item.m_MaxDurability : durability;
        return item;
    }

    // Takes every cell of bag rows first .. last - 1 with 1 x 1 items.
    void FillRows(int first, int last)
    {
        for (int row = first; row < last; ++row)
        {
            for (int column = 0; column < 8; ++column)
            {
                const int position = InventoryBagPosition(column, row);
                ASSERT_NE(255, gObjInventoryInsertItemAt(kUser, Make(itemtest::kRing), position, false));
            }
        }
    }

    std::unique_ptr<OBJECT_DATA[]> objects_;
    std::unique_ptr<USER_DATA> userData_;
    std::array<CItem, INVENTORY_POSITIONS> inventory1_, inventory2_;
    std::array<uint8_t, INVENTORY_GRID_BYTES> map1_, map2_;
    std::array<CItem, 32> event1_, event2_;
    std::array<uint8_t, 32> eventMap1_, eventMap2_;
    std::array<CItem, WAREHOUSE_POSITIONS> warehouse_;
    std::array<uint8_t, WAREHOUSE_POSITIONS> warehouseMap_;
    std::array<CItem, CHAOS_BOX_POSITIONS> chaos_;
    std::array<CItem, 102> pexi1_, pexi2_; // the companion inventory's copies
    std::array<uint8_t, CHAOS_BOX_POSITIONS> chaosMap_;
    std::array<CMagicInf, MAX_MAGIC> magic_, magicBackup_;

private:
    bool saved_ = false;
    OBJECT_DATA* savedTable_ = nullptr;
    int32_t savedFirstUser_ = 0;
    int32_t savedTotal_ = 0;
};

