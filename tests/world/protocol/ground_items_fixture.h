#pragma once
// The client-messages fixture with a small item list, an item ring on map 0, and a playing user watched by a
// second one: for what puts items into inventories and onto the ground.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/config_read.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <algorithm>

namespace groundtest
{
constexpr int kSword = ItemCode(0, 4); // 1 x 4
constexpr int kHelm = ItemCode(7, 1);
constexpr int kWings = ItemCode(12, 3);
constexpr int kBead = ItemCode(12, 26);
constexpr int kGuardianMark = ItemCode(13, 11);
constexpr int kKalimaSymbol = ItemCode(14, 29); // stacks to 5
constexpr int kBless = ItemCode(14, 13);        // stacks to 20
constexpr int kGemstone = ItemCode(14, 41);
constexpr int kErrtelDust = ItemCode(12, 144);  // stacks to 10, by its element

constexpr const char* kItems = R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList>
  <Section Index="0">
    <Item Index="4" Slot="0" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Test Sword" Durability="30"
      Dump="1" DarkKnight="1"/>
  </Section>
  <Section Index="7">
    <Item Index="1" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Helm" Durability="26"
      Dump="1" DarkKnight="1"/>
  </Section>
  <Section Index="12">
    <Item Index="3" Slot="7" Width="5" Height="3" Serial="1" Option="1" Drop="1" Name="Wings" Durability="200"
      Dump="1" FairyElf="1"/>
    <Item Index="26" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Bead" Durability="1" Dump="1"/>
    <Item Index="144" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Errtel Dust" Durability="1"
      Dump="1" Overlap="10"/>
  </Section>
  <Section Index="13">
    <Item Index="11" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Guardian Mark" Durability="1"
      Dump="1"/>
  </Section>
  <Section Index="14">
    <Item Index="13" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Bless" Durability="1" Dump="1"
      Overlap="20"/>
    <Item Index="15" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Zen" Dump="1"/>
    <Item Index="29" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Symbol" Durability="1" Dump="1"
      Overlap="5"/>
    <Item Index="41" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Gemstone" Durability="1" Dump="1"/>
  </Section>
</ItemList>
)";

class GroundItemsTest : public ClientMessagesTest
{
protected:
    static constexpr int kUser = kFirstUser;
    static constexpr int kViewer = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/ItemList.xml", kItems))) << "the test item list loads";
        MapC[0].CreateItemRing(8);
        Player(kUser, "picker");
        Player(kViewer, "viewer");
        Sees(kViewer, kUser);
        std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES, GRID_FREE);
        gConfigread.DisablePenalty = false;
        gConfigread.DropExpensiveItems = false;
        gConfigread.MaxItemLevelDrop = 7;
        sent_.clear();
    }

    OBJECT_DATA& User() { return gObj[kUser]; }

    static CItem Make(int code, int level = 0, uint64_t serial = 0x900)
    {
        CItem item;
        item.m_Level = static_cast<int16_t>(level);
        item.m_Serial = serial;
        item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        item.m_Durability = item.m_MaxDurability;
        return item;
    }

    // Puts the item at the position (equipment positions, whose wearing rules are not tried here, directly).
    void Carry(const CItem& item, int position)
    {
        if (position < INVENTORY_BAG_START)
            User().pInventory[position] = item;
        else
            ASSERT_EQ(position, gObjInventoryInsertItemAt(kUser, item, position, false));
    }

    // Places the item on the picker's cell; its slot in the ring.
    int OnTheGround(const CItem& item)
    {
        EXPECT_EQ(1, MapC[0].PlaceCarriedItem(item.m_Code, item.m_Level, item.m_Durability, User().X, User().Y, 0, 0,
                                              0, 0, 0, kUser, item.m_Serial, item.m_Socket, 0, 0, 0, 0, 0));
        for (int slot = 0; slot < MapC[0].ItemCount(); ++slot)
            if (!MapC[0].m_Item[slot].IsFree() && MapC[0].m_Item[slot].m_Serial == item.m_Serial)
                return slot;
        ADD_FAILURE() << "the item is not on the ground";
        return -1;
    }

    int MoneyOnTheGround(uint32_t amount)
    {
        EXPECT_EQ(1, MapC[0].PlaceMoney(amount, User().X, User().Y));
        for (int slot = 0; slot < MapC[0].ItemCount(); ++slot)
            if (!MapC[0].m_Item[slot].IsFree() && MapC[0].m_Item[slot].m_Code == ITEM_CODE_ZEN)
                return slot;
        return -1;
    }

    // The map item of the slot lies on the ground, to be picked up.
    static bool Lying(int slot)
    {
        const CMapItem& item = MapC[0].m_Item[slot];
        return !item.IsFree() && item.Live == 1 && item.Taken == 0;
    }

    // The slot of the live map item of the serial; -1 none.
    static int SlotOfSerial(uint64_t serial)
    {
        for (int slot = 0; slot < MapC[0].ItemCount(); ++slot)
            if (Lying(slot) && MapC[0].m_Item[slot].m_Serial == serial)
                return slot;
        return -1;
    }
};
} // namespace groundtest
