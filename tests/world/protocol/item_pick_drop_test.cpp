// Picking items and money up off the ground and dropping inventory items: the answers byte for byte, what the
// inventory and the ground hold afterwards, and the refusals that must leave both as they were.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/frame/config_read.h"
#include "world/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/items/item.h"
#include "world/items/item_attribute.h"
#include "world/items/item_encoding.h"
#include "world/protocol/item_pick_drop.h"

#include <algorithm>

namespace
{
constexpr int kSword = ItemCode(0, 4); // 1 x 4
constexpr int kHelm = ItemCode(7, 1);
constexpr int kWings = ItemCode(12, 3);
constexpr int kBead = ItemCode(12, 26);
constexpr int kGuardianMark = ItemCode(13, 11);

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
  </Section>
  <Section Index="13">
    <Item Index="11" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Guardian Mark" Durability="1"
      Dump="1"/>
  </Section>
  <Section Index="14">
    <Item Index="15" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Zen" Dump="1"/>
  </Section>
</ItemList>
)";

class ItemPickDropTest : public ClientMessagesTest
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

    Bytes PickUp(int slot)
    {
        const Bytes request = {0xC3, 5, 0x22, static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)};
        sent_.clear();
        CGItemGetRequest(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, 0x22);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }

    Bytes Drop(int position)
    {
        Advance(1000); // past the request gate
        const Bytes request = {0xC1, 6, 0x23, static_cast<uint8_t>(User().X), static_cast<uint8_t>(User().Y),
                               static_cast<uint8_t>(position)};
        sent_.clear();
        CGItemDropRequest(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, 0x23);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }

    bool Lying(int slot) const
    {
        const CMapItem& item = MapC[0].m_Item[slot];
        return !item.IsFree() && item.Live == 1 && item.Taken == 0;
    }
};

TEST_F(ItemPickDropTest, AnItemGoesIntoTheFirstBagCellThatTakesIt)
{
    const CItem sword = Make(kSword, 3);
    const int slot = OnTheGround(sword);
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, sword);
    Bytes expected = {0xC3, 18, 0x22, 12, static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)};
    expected.insert(expected.end(), info, info + sizeof(info));
    EXPECT_EQ(expected, PickUp(slot));
    EXPECT_EQ(kSword, User().pInventory[12].m_Code);
    EXPECT_EQ(sword.m_Serial, User().pInventory[12].m_Serial);
    EXPECT_FALSE(Lying(slot));
    // Once taken it cannot be taken again.
    EXPECT_EQ((Bytes{0xC3, 6, 0x22, 0xFF, static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)}), PickUp(slot));
    EXPECT_EQ(1, gObjInventoryCountItem(kUser, kSword, 3));
}

TEST_F(ItemPickDropTest, AFullBagRefusesAndTheItemStaysOnTheGround)
{
    for (int position = INVENTORY_BAG_START; position < INVENTORY_BAG_START + 64; ++position)
        User().pInventoryMap[position - INVENTORY_BAG_START] = GRID_TAKEN;
    const int slot = OnTheGround(Make(kSword));
    EXPECT_EQ((Bytes{0xC3, 6, 0x22, 0xFF, 0, static_cast<uint8_t>(slot)}), PickUp(slot));
    EXPECT_TRUE(Lying(slot));
}

// Money piles: the purse tops out at 2,000,000,000.
struct MoneyCase
{
    const char* name;
    int32_t money;
    uint32_t pile;
    uint8_t size; // of the answer; 6 failed
    int32_t after;
    bool pileStays;
};
const MoneyCase kMoneyCases[] = {
    {"added", 100, 50, 15, 150, false},
    {"capped at the top", 1999999000, 5000, 18, 2000000000, false},
    {"a full purse leaves the pile lying", 2000000000, 5000, 6, 2000000000, true},
};

TEST_F(ItemPickDropTest, MoneyPiles)
{
    for (const MoneyCase& c : kMoneyCases)
    {
        SCOPED_TRACE(c.name);
        MapC[0].CreateItemRing(8);
        User().Money = c.money;
        const int slot = MoneyOnTheGround(c.pile);
        const Bytes answer = PickUp(slot);
        ASSERT_EQ(c.size, answer.size());
        if (c.size == 6)
            EXPECT_EQ((Bytes{0xC3, 6, 0x22, 0xFF, 0, static_cast<uint8_t>(slot)}), answer);
        else
        {
            Bytes expected(c.size, 0);
            expected[0] = 0xC3;
            expected[1] = c.size;
            expected[2] = 0x22;
            expected[3] = 0xFE;
            expected[5] = static_cast<uint8_t>(slot);
            PutBE32(expected.data() + 6, static_cast<uint32_t>(c.after));
            EXPECT_EQ(expected, answer);
        }
        EXPECT_EQ(c.after, User().Money);
        EXPECT_EQ(c.pileStays, Lying(slot));
    }
}

TEST_F(ItemPickDropTest, OnlyUsersOfAFreeInterfaceOrAnNpcWindowPickUp)
{
    const int slot = OnTheGround(Make(kSword));
    User().m_IfState.use = 1;
    User().m_IfState.type = 1; // a trade
    EXPECT_EQ((Bytes{0xC3, 6, 0x22, 0xFF, 0, static_cast<uint8_t>(slot)}), PickUp(slot));
    EXPECT_TRUE(Lying(slot));
    User().pTransaction = 1;
    User().m_IfState.use = 0;
    EXPECT_EQ(Bytes{}, PickUp(slot)) << "an open inventory transaction is not answered";
    EXPECT_TRUE(Logged("[picker][picker] CGItemGetRequest() Failed : Transaction == 1"));
    EXPECT_TRUE(Lying(slot));
}

TEST_F(ItemPickDropTest, ADroppedItemLeavesTheInventoryForTheGround)
{
    Carry(Make(kSword, 2, 0x901), 12);
    EXPECT_EQ((Bytes{0xC1, 5, 0x23, 1, 12}), Drop(12));
    EXPECT_FALSE(User().pInventory[12].IsItem());
    EXPECT_EQ(0, gObjInventoryCountItem(kUser, kSword, 2));
    bool lying = false;
    for (int slot = 0; slot < MapC[0].ItemCount(); ++slot)
        lying = lying || (Lying(slot) && MapC[0].m_Item[slot].m_Serial == 0x901);
    EXPECT_TRUE(lying);
    EXPECT_TRUE(Logged("Throw away Serial:2305 [Test Sword]"));
}

TEST_F(ItemPickDropTest, AnEquippedHelmDroppedIsSeenGoneByTheViewers)
{
    Carry(Make(kHelm), 2);
    EXPECT_EQ((Bytes{0xC1, 5, 0x23, 1, 2}), Drop(2));
    const std::vector<Bytes> seen = SentTo(kViewer, 0x25);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(18u, seen[0].size());
    EXPECT_EQ(kUser, (seen[0][3] << 8) | seen[0][4]);
    EXPECT_EQ(0x20, seen[0][6] & 0xF0) << "position 2 in the high nibble";
}

// Drops that are refused keep the item where it was.
struct RefusedDrop
{
    const char* name;
    int code;
    int level;
    int position;
};
const RefusedDrop kRefusedDrops[] = {
    {"wings while the penalties run", kWings, 0, 7},
    {"a weapon above the highest level that may drop", kSword, 8, 12},
    {"a bead of a level without a use", kBead, 4, 12},
    {"a bead of a level above 5", kBead, 6, 12},
};

TEST_F(ItemPickDropTest, RefusedDropsKeepTheItem)
{
    for (const RefusedDrop& c : kRefusedDrops)
    {
        SCOPED_TRACE(c.name);
        gObjInventoryMapUpdate(kUser, c.position, GRID_FREE);
        User().pInventory[c.position].Clear();
        Carry(Make(c.code, c.level, 0x950 + c.position), c.position);
        EXPECT_EQ((Bytes{0xC1, 5, 0x23, 0, static_cast<uint8_t>(c.position)}), Drop(c.position));
        EXPECT_EQ(c.code, User().pInventory[c.position].m_Code);
    }
}

TEST_F(ItemPickDropTest, TheGuardianMarkOfLevel0IsUsedUpByDropping)
{
    Carry(Make(kGuardianMark, 0), 12);
    EXPECT_EQ((Bytes{0xC1, 5, 0x23, 1, 12}), Drop(12));
    EXPECT_FALSE(User().pInventory[12].IsItem());
    EXPECT_FALSE(SentTo(kUser, 0x0D).empty()) << "the notice of the used mark";
}

TEST_F(ItemPickDropTest, TwoItemsOfOneSerialRefuseTheDropAndResendTheInventory)
{
    Carry(Make(kSword, 0, 0x777), 12);
    Carry(Make(kSword, 0, 0x777), 13);
    EXPECT_EQ((Bytes{0xC1, 5, 0x23, 0, 12}), Drop(12));
    EXPECT_TRUE(User().pInventory[12].IsItem());
    EXPECT_TRUE(User().pInventory[13].IsItem());
    EXPECT_TRUE(Logged("[CGItemDropRequest]Does not have item to throw away"));
    EXPECT_FALSE(SentTo(kUser, 0xF3, 0x10).empty()) << "the inventory list again";
}

TEST_F(ItemPickDropTest, AShortFrameIsRefusedBeforeAnythingIsRead)
{
    Carry(Make(kSword), 12);
    const Bytes drop = {0xC1, 5, 0x23, 100, 100};
    CGItemDropRequest(drop.data(), static_cast<int>(drop.size()), kUser);
    const Bytes pick = {0xC3, 4, 0x22, 0};
    CGItemGetRequest(pick.data(), static_cast<int>(pick.size()), kUser);
    EXPECT_TRUE(SentTo(kUser, 0x23).empty());
    EXPECT_TRUE(SentTo(kUser, 0x22).empty());
    EXPECT_TRUE(User().pInventory[12].IsItem());
}
} // namespace
