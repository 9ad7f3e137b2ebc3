// The event inventory's client messages: pick-up into it, drop from it, the box answers and the period, each
// answer byte for byte, and the refusals that must leave the ground and both inventories as they were.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/items/event_inventory.h"
#include "world/wire/item_encoding.h"
#include "world/handlers/client/event_inventory_requests.h"
#include "world/wire/client/event_inventory_senders.h"

using namespace groundtest;

namespace
{
constexpr int kFruit = ItemCode(14, 15);  // an event item, 1 x 1
constexpr int kBanner = ItemCode(14, 16); // an event item, 2 x 2
constexpr int kBox = ItemCode(14, 282);   // the first box of the main inventory
constexpr int kPotion = ItemCode(14, 1);  // not an event item

constexpr const char* kEventItems = R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList>
  <Section Index="14">
    <Item Index="1" Width="1" Height="1" Serial="1" Drop="1" Name="Potion" Durability="1" Dump="1" KindA="0"/>
    <Item Index="15" Width="1" Height="1" Serial="1" Drop="1" Name="Fruit" Durability="1" Dump="1" KindA="11"/>
    <Item Index="16" Width="2" Height="2" Serial="1" Drop="1" Name="Banner" Durability="1" Dump="1" KindA="11"/>
    <Item Index="282" Width="1" Height="1" Serial="1" Drop="1" Name="Box" Durability="1" Dump="1" KindA="11"/>
  </Section>
</ItemList>
)";

class EventInventoryRequestsTest : public GroundItemsTest
{
protected:
    void SetUp() override
    {
        GroundItemsTest::SetUp();
        ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/EventItems.xml", kEventItems)));
        savedOpen_ = gConfigArdo.IsEventInventoryOpen;
        savedEnd_ = gConfigArdo.EventInventoryEnd;
        Ready();
    }
    // An open, loaded and empty event inventory, no window open.
    void Ready()
    {
        gConfigArdo.IsEventInventoryOpen = 1;
        User().EventInventoryLoaded = 1;
        User().m_IfState.use = 0;
        User().m_IfState.type = 0;
        std::fill(User().pEventInventoryMap, User().pEventInventoryMap + EVENT_INVENTORY_POSITIONS, GRID_FREE);
        for (int position = 0; position < EVENT_INVENTORY_POSITIONS; ++position)
            User().pEventInventory[position].Clear();
    }
    void TearDown() override
    {
        gConfigArdo.IsEventInventoryOpen = savedOpen_;
        gConfigArdo.EventInventoryEnd = savedEnd_;
        GroundItemsTest::TearDown();
    }

    Bytes Request(void (*handler)(const uint8_t*, int, int), const Bytes& request, uint8_t head, int sub)
    {
        sent_.clear();
        handler(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, head, sub);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }
    Bytes PickUp(int slot)
    {
        return Request(CGEventItemGetRequest, {0xC1, 6, 0x4D, 0x00, static_cast<uint8_t>(slot >> 8),
                                               static_cast<uint8_t>(slot)},
                       0x4D, 0x00);
    }
    Bytes Drop(int position)
    {
        return Request(CGEventItemDropRequest, {0xC1, 7, 0x4D, 0x01, static_cast<uint8_t>(User().X),
                                                static_cast<uint8_t>(User().Y), static_cast<uint8_t>(position)},
                       0x4D, 0x01);
    }
    Bytes OpenBox(int position, int place)
    {
        return Request(CGBoxOpenRecv, {0xC1, 7, 0xD0, 0xF2, static_cast<uint8_t>(position), 0,
                                       static_cast<uint8_t>(place)},
                       0xD0, 0xF2);
    }
    void Hold(const CItem& item, int position)
    {
        ASSERT_EQ(position, gObjEventInventoryInsertItemPos(kUser, item, position));
    }

    uint8_t savedOpen_ = 0;
    SettingsSystemTime savedEnd_{};
};

TEST_F(EventInventoryRequestsTest, AnEventItemGoesFromTheGroundIntoTheEventInventory)
{
    const CItem fruit = Make(kFruit, 0, 0x901);
    const int slot = OnTheGround(fruit);
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, fruit);
    Bytes expected = {0xC3, 0x13, 0x4D, 0x00, 0, static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)};
    expected.insert(expected.end(), info, info + CLIENT_ITEM_INFO_SIZE);
    EXPECT_EQ(PickUp(slot), expected);
    EXPECT_EQ(User().pEventInventory[0].m_Serial, 0x901u);
    EXPECT_FALSE(Lying(slot));
}

// The card game's switch alone opens the event inventory as well: its cards are event-inventory items, so the
// inventory that loads and saves them while it runs also takes items.
TEST_F(EventInventoryRequestsTest, TheCardGamesSwitchAloneOpensTheEventInventory)
{
    gConfigArdo.IsEventInventoryOpen = 0;
    g_VyrRummyMng.EventEnable = 1;
    const int slot = OnTheGround(Make(kFruit, 0, 0x902));
    const Bytes answer = PickUp(slot);
    g_VyrRummyMng.EventEnable = 0;
    ASSERT_EQ(answer.size(), 0x13u);
    EXPECT_EQ(answer[4], 0) << "placed at position 0";
    EXPECT_FALSE(Lying(slot));
}

// Each refusal answers the failure and leaves the item lying where it was.
TEST_F(EventInventoryRequestsTest, ARefusedPickUpLeavesTheItemOnTheGround)
{
    struct Case
    {
        const char* name;
        int code;
        void (*arrange)(OBJECT_DATA&);
    };
    const Case cases[] = {
        {"not an event item", kPotion, [](OBJECT_DATA&) {}},
        {"no room on the grid", kBanner,
         [](OBJECT_DATA& u) { std::fill(u.pEventInventoryMap, u.pEventInventoryMap + 31, GRID_TAKEN); }},
        {"not loaded yet", kFruit, [](OBJECT_DATA& u) { u.EventInventoryLoaded = 0; }},
        {"the switches off", kFruit, [](OBJECT_DATA&) { gConfigArdo.IsEventInventoryOpen = 0; }},
        {"a window open", kFruit, [](OBJECT_DATA& u) { u.m_IfState.use = 1, u.m_IfState.type = 6; }},
    };
    uint64_t serial = 0x910;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ready();
        c.arrange(User());
        const int slot = OnTheGround(Make(c.code, 0, ++serial));
        EXPECT_EQ(PickUp(slot), Bytes({0xC3, 0x13, 0x4D, 0x00, 0xFF, static_cast<uint8_t>(slot >> 8),
                                       static_cast<uint8_t>(slot), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(Lying(slot));
    }
}

TEST_F(EventInventoryRequestsTest, ADroppedEventItemLiesOnTheGround)
{
    Hold(Make(kFruit, 0, 0x920), 5);
    EXPECT_EQ(Drop(5), Bytes({0xC1, 0x06, 0x4D, 0x01, 0x01, 5}));
    EXPECT_FALSE(User().pEventInventory[5].IsItem());
    EXPECT_GE(SlotOfSerial(0x920), 0);
}

// Positions past the 32 of the grid are refused without reading past it; an empty position drops nothing.
TEST_F(EventInventoryRequestsTest, ADropOutsideTheGridOrOfNothingIsRefused)
{
    for (int position : {5, 32, 203, 255})
    {
        SCOPED_TRACE(position);
        EXPECT_EQ(Drop(position), Bytes({0xC1, 0x06, 0x4D, 0x01, 0x00, static_cast<uint8_t>(position)}));
    }
}

TEST_F(EventInventoryRequestsTest, BoxAnswersForWhatCannotBeOpened)
{
    User().pInventory[INVENTORY_BAG_START] = Make(kPotion);
    EXPECT_EQ(OpenBox(INVENTORY_BAG_START, 0), Bytes({0xC1, 0x0C, 0xD0, 0xF2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    // Zen at the limit keeps the box: -3 from the main inventory, 253 from the event inventory.
    Carry(Make(kBox), INVENTORY_BAG_START + 1);
    User().Money = 1900000000;
    EXPECT_EQ(OpenBox(INVENTORY_BAG_START + 1, 0),
              Bytes({0xC1, 0x0C, 0xD0, 0xF2, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_TRUE(User().pInventory[INVENTORY_BAG_START + 1].IsItem());
    User().Money = 0;
    Hold(Make(kFruit), 0);
    EXPECT_EQ(OpenBox(0, 21), Bytes({0xC1, 0x0C, 0xD0, 0xF2, 0xFF, 0, 0, 0, 0, 0, 0, 0})) << "not a box of its table";
}

TEST_F(EventInventoryRequestsTest, TheListAndThePeriod)
{
    sent_.clear();
    GCEventInventoryListSend(kUser);
    EXPECT_EQ(SentTo(kUser, 0x4D, 0x02), std::vector<Bytes>({{0xC4, 0x00, 0x06, 0x4D, 0x02, 0x00}}));

    gConfigArdo.EventInventoryEnd = {2027, 1, 0, 2, 3, 4, 0, 0}; // 2 January 2027 03:04 UTC
    EXPECT_EQ(Request(CGEventInventoryTimeRecv, {0xC1, 4, 0x4D, 0x0F}, 0x4D, 0x0F),
              Bytes({0xC1, 0x0A, 0x4D, 0x0F, 3, 0x6B, 0x38, 0x69, 0x20, 0}));
}
} // namespace

// The serial check refuses a serial-0 event item in a trade, as it does every other item; off, it refuses none.
TEST_F(EventInventoryRequestsTest, TheSerialCheckRefusesOnlyASerialZeroEventItemInATrade)
{
    ItemAttribute[kFruit].Transaction = 1;
    const int32_t savedCheck = gItemSerialCheck;
    const struct
    {
        int check;
        uint64_t serial;
        bool moved;
    } cases[] = {{1, 0, false}, {1, 0x905, true}, {0, 0, true}, {0, 0x905, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "check " << c.check << ", serial " << c.serial);
        Ready();
        gItemSerialCheck = c.check;
        for (int position = 0; position < TRADE_BOX_SIZE; ++position)
        {
            User().pTrade[position].Clear();
            User().pTradeMap[position] = GRID_FREE;
        }
        User().TargetNumber = kViewer;
        User().m_IfState.use = 1;
        User().m_IfState.type = 1;
        User().m_IfState.state = 1; // the request was accepted
        ASSERT_EQ(gObjEventInventoryInsertItemPos(kUser, Make(kFruit, 0, c.serial), 0), 0);
        sent_.clear();
        lines_.clear();
        EXPECT_EQ(gObjEventInventoryTradeMove(kUser, 0, 0), c.moved ? 1 : GRID_NO_PLACE);
        EXPECT_EQ(User().pTrade[0].IsItem(), c.moved);
        EXPECT_EQ(Logged("[ANTI-HACK][Serial 0 Item] [Trade]"), !c.moved);
        if (!c.moved)
            continue;
        // And back: the item comes home to the event inventory.
        EXPECT_EQ(gObjTradeEventInventoryMove(kUser, 0, 4), EVENT_INVENTORY_MOVED);
        EXPECT_TRUE(User().pEventInventory[4].IsItem());
    }
    gItemSerialCheck = savedCheck;
}

TEST_F(EventInventoryRequestsTest, AnEventItemStaysOutOfTheTradeBoxWhileTheRequestWaits)
{
    // No transaction is open before the answer, and the accept empties the box: the item would be lost.
    ItemAttribute[kFruit].Transaction = 1;
    User().pTrade[0].Clear();
    User().pTradeMap[0] = GRID_FREE;
    User().TargetNumber = kViewer;
    User().m_IfState.use = 1;
    User().m_IfState.type = 1;
    User().m_IfState.state = 0;
    ASSERT_EQ(gObjEventInventoryInsertItemPos(kUser, Make(kFruit, 0, 0x906), 0), 0);
    EXPECT_EQ(gObjEventInventoryTradeMove(kUser, 0, 0), GRID_NO_PLACE);
    EXPECT_FALSE(User().pTrade[0].IsItem());
    EXPECT_TRUE(User().pEventInventory[0].IsItem());
}
