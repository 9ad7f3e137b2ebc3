// New items with the storage service's serial: the request ItemCreate builds, and where the echo delivers the
// item (the ground of a map, the inventory, nowhere), including an inventory without room.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/wire/item_create.h"

#include <cstring>

using namespace groundtest;

namespace
{
class ItemCreateAnswerTest : public GroundItemsTest
{
protected:
    // The storage service's echo of a request, with the serial stamped on it.
    static Bytes Echo(const ItemSerialRequest& r, uint64_t serial)
    {
        ItemSerialAnswer a{};
        a.h.set(ITEM_SERIAL_HEAD, sizeof(a));
        a.x = r.x;
        a.y = r.y;
        a.destination = r.destination;
        a.serial = serial;
        a.item = r.item;
        Bytes out(sizeof(a));
        std::memcpy(out.data(), &a, sizeof(a));
        return out;
    }

    // The request of an item of the code for the destination, at the user's cell, echoed with the serial.
    static Bytes Created(uint16_t destination, int code, uint64_t serial, int index = kUser)
    {
        ItemSerialRequest r{};
        EXPECT_TRUE(BuildItemSerialRequest(r, index, destination, 100, 100, code, 2, 0, 0, 0, 0,
                                           static_cast<int16_t>(index), 0, 0, 0, nullptr, 0));
        return Echo(r, serial);
    }

    static void Deliver(const Bytes& echo) { ItemSerialCreateRecv(echo.data(), static_cast<int>(echo.size())); }

    int Carried(uint64_t serial)
    {
        for (int position = 0; position < INVENTORY_POSITIONS; ++position)
            if (User().pInventory[position].IsItem() && User().pInventory[position].m_Serial == serial)
                return position;
        return -1;
    }
};

TEST_F(ItemCreateAnswerTest, TheRequestDescribesTheItemCompletely)
{
    ItemSerialRequest r{};
    const uint8_t sockets[5] = {0xFE, 0x11, 0xFF, 0xFE, 0xFF};
    ASSERT_TRUE(BuildItemSerialRequest(r, kUser, ITEM_CREATE_INVENTORY, 1, 2, kSword, 3, 0, 1, 1, 2, -1, 0x21, 0,
                                       0, sockets, 4));
    const Bytes head(reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&r) + 3);
    EXPECT_EQ((Bytes{0xC1, 40, 0x52}), head);
    EXPECT_NE(0, r.item.durability) << "durability 0 is replaced by the computed one";
    EXPECT_EQ(3, r.item.socketCount) << "every byte that is not 0xFF counts, 0xFE included";
    EXPECT_EQ(0xFFFF, r.item.lootIndex) << "no loot owner, -1 on the wire";
    EXPECT_FALSE(BuildItemSerialRequest(r, kUser, ITEM_CREATE_INVENTORY, 1, 2, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0,
                                        nullptr, 0));
    EXPECT_TRUE(Logged("[ItemCreate] No Name Item Drop Block"));
    lines_.clear();
    EXPECT_FALSE(BuildItemSerialRequest(r, kUser, ITEM_CREATE_INVENTORY, 1, 2, ItemCode(9, 9), 0, 0, 0, 0, 0, -1, 0,
                                        0, 0, nullptr, 0))
        << "a code without an attribute row";
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ItemCreateAnswerTest, AMapDestinationPutsTheItemOnThatGround)
{
    Deliver(Created(0, kSword, 0x4001));
    const int slot = SlotOfSerial(0x4001);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(kSword, MapC[0].m_Item[slot].m_Code);
    EXPECT_EQ(100, MapC[0].m_Item[slot].X);
    EXPECT_TRUE(Logged("Item Drop [0][100][100] : serial:16385 [Test Sword]"));
}

TEST_F(ItemCreateAnswerTest, TheInventoryDestinationPlacesTheItemWithItsSerial)
{
    Deliver(Created(ITEM_CREATE_INVENTORY, kSword, 0x4002));
    EXPECT_EQ(INVENTORY_BAG_START, Carried(0x4002));
    EXPECT_EQ(2, User().pInventory[INVENTORY_BAG_START].m_Level);
}

TEST_F(ItemCreateAnswerTest, AnItemWithoutRoomGoesToTheOwnersFeetRatherThanBeingLost)
{
    std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES, GRID_TAKEN);
    Deliver(Created(ITEM_CREATE_INVENTORY, kSword, 0x4003));
    EXPECT_EQ(-1, Carried(0x4003));
    EXPECT_TRUE(Logged("[Inventory Insert Item] Error : Failed To Insert Item Type:4 to [picker][picker]"));
    const int slot = SlotOfSerial(0x4003);
    ASSERT_GE(slot, 0) << "the item lies where its owner stands";
    EXPECT_EQ(kUser, MapC[0].m_Item[slot].LootOwner);
    EXPECT_EQ(User().X, MapC[0].m_Item[slot].X);
    EXPECT_EQ(User().Y, MapC[0].m_Item[slot].Y);
}

TEST_F(ItemCreateAnswerTest, AnswersThatCreateNothing)
{
    struct Case
    {
        const char* name;
        Bytes echo;
    };
    Bytes shortEcho = Created(ITEM_CREATE_INVENTORY, kSword, 0x4004);
    shortEcho.pop_back();
    const Case cases[] = {
        {"destination 150", Created(150, kSword, 0x4005)},
        {"destination 65535", Created(65535, kSword, 0x4006)},
        {"an object index outside the table", Created(ITEM_CREATE_INVENTORY, kSword, 0x4007, kTotal + 5)},
        {"a frame one byte short", shortEcho},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Deliver(c.echo);
    }
    for (uint64_t serial = 0x4004; serial <= 0x4007; ++serial)
    {
        EXPECT_EQ(-1, Carried(serial));
        EXPECT_EQ(-1, SlotOfSerial(serial));
    }
}

TEST_F(ItemCreateAnswerTest, AUserWhoLeftGetsNothing)
{
    User().Connected = PLAYER_CONNECTED;
    Deliver(Created(ITEM_CREATE_INVENTORY, kSword, 0x4008));
    EXPECT_EQ(-1, Carried(0x4008));
    EXPECT_EQ(-1, SlotOfSerial(0x4008));
}
} // namespace
