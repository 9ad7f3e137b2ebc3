// Picking items and money up off the ground and dropping inventory items: the answers byte for byte, what the
// inventory and the ground hold afterwards, and the refusals that must leave both as they were.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/wire/item_encoding.h"
#include "world/handlers/client/item_pick_drop.h"

using namespace groundtest;

namespace
{
class ItemPickDropTest : public GroundItemsTest
{
protected:
    Bytes PickUp(int slot)
    {
        const Bytes request = {0xC3, 5, 0x22, static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)};
        sent_.clear();
        CGItemGetRequest(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, 0x22);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }

    // A fresh item ring, and the first four bag cells free.
    void EmptyGroundAndBag()
    {
        MapC[0].CreateItemRing(8);
        for (int position = INVENTORY_BAG_START; position < INVENTORY_BAG_START + 4; ++position)
        {
            gObjInventoryMapUpdate(kUser, position, GRID_FREE);
            User().pInventory[position].Clear();
        }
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

// Kalima symbols stack where the Kalima gates say: the first stack of the symbol's level whose count is at most
// five, a full one included; five make a lost Kalima map.
struct SymbolCase
{
    const char* name;
    std::vector<std::pair<int, int>> carried; // (bag position, count), all of level 1
    int level;                                // of the symbol picked up, count 1
    Bytes answers;                            // every frame to the picker, in order
    std::vector<std::pair<int, int>> after;   // (bag position, count); 0 empty
    int leftLying;                            // the count back on the ground, 0 none
    bool madeMap;                             // the full stack turned into a lost Kalima map
};
constexpr uint8_t kStackAt = 12;
const SymbolCase kSymbolCases[] = {
    {"onto the carried stack of its level", {{12, 2}}, 1,
     {0xC3, 18, 0x22, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 6, 0x2A, kStackAt, 3, 0},
     {{12, 3}}, 0, false},
    {"a full stack of five turns into a lost map", {{12, 4}}, 1,
     {0xC3, 18, 0x22, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 5, 0x28, kStackAt, 1},
     {{12, 0}}, 0, true},
    {"a full stack comes first and leaves the picked count lying", {{12, 5}, {13, 2}}, 1,
     {0xC3, 18, 0x22, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 5, 0x28, kStackAt, 1},
     {{12, 0}, {13, 2}}, 1, true},
};

TEST_F(ItemPickDropTest, KalimaSymbolsStackByTheGatesSearch)
{
    for (const SymbolCase& c : kSymbolCases)
    {
        SCOPED_TRACE(c.name);
        EmptyGroundAndBag();
        for (const auto& [position, count] : c.carried)
        {
            CItem stack = Make(kKalimaSymbol, 1, 0x990 + position);
            stack.m_Durability = static_cast<float>(count);
            Carry(stack, position);
        }
        CItem symbol = Make(kKalimaSymbol, c.level, 0x999);
        symbol.m_Durability = 1;
        const int slot = OnTheGround(symbol);
        ASSERT_EQ(0, slot);
        PickUp(slot);
        Bytes answers;
        for (const SentFrame& f : sent_)
            if (f.index == kUser)
                answers.insert(answers.end(), f.frame.begin(), f.frame.end());
        EXPECT_EQ(c.answers, answers);
        for (const auto& [position, count] : c.after)
        {
            const CItem& item = User().pInventory[position];
            EXPECT_EQ(count, item.IsItem() ? static_cast<int>(item.m_Durability) : 0) << "position " << position;
        }
        EXPECT_EQ(c.leftLying > 0, Lying(slot));
        if (c.leftLying > 0)
        {
            EXPECT_EQ(c.leftLying, static_cast<int>(MapC[0].m_Item[slot].m_Durability));
        }
        if (c.madeMap)
        {
            EXPECT_TRUE(Logged("[Kalima] [picker][picker] Make Lost Kalima Map (Left Kundun Mark:" +
                               std::to_string(c.leftLying) + ")"));
        }
    }
}

// A pile picked onto a stack fills the stack to its maximum; what does not fit stays on the ground.
TEST_F(ItemPickDropTest, APilePickedOntoAStackFillsItAndLeavesTheRestLying)
{
    const struct
    {
        const char* name;
        int carried, pile;
        int after;      // the stack's count
        int leftLying;  // 0 none
    } cases[] = {
        {"a pile that fits", 10, 5, 15, 0},
        {"a pile that reaches the maximum", 15, 5, 20, 0},
        {"a pile past the maximum", 18, 5, 20, 3},
        {"a pile whose sum passes a count byte", 1, 300, 20, 281},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MapC[0].CreateItemRing(8);
        gObjInventoryMapUpdate(kUser, kStackAt, GRID_FREE);
        User().pInventory[kStackAt].Clear();
        CItem stack = Make(kBless, 0, 0x980);
        stack.m_Durability = static_cast<float>(c.carried);
        Carry(stack, kStackAt);
        CItem pile = Make(kBless, 0, 0x981);
        pile.m_Durability = static_cast<float>(c.pile);
        const int slot = OnTheGround(pile);
        EXPECT_EQ((Bytes{0xC3, 18, 0x22, 0xFD, 0, static_cast<uint8_t>(slot), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  PickUp(slot));
        EXPECT_EQ(c.after, static_cast<int>(User().pInventory[kStackAt].m_Durability));
        EXPECT_EQ(SentTo(kUser, 0x2A), (std::vector<Bytes>{{0xC1, 6, 0x2A, kStackAt, static_cast<uint8_t>(c.after), 0}}));
        EXPECT_EQ(c.leftLying > 0, Lying(slot));
        if (c.leftLying > 0)
        {
            EXPECT_EQ(c.leftLying, static_cast<int>(MapC[0].m_Item[slot].m_Durability));
        }
    }
}

TEST_F(ItemPickDropTest, AKalimaSymbolOfAnotherLevelTakesACellOfItsOwn)
{
    CItem stack = Make(kKalimaSymbol, 1, 0x990);
    stack.m_Durability = 2;
    Carry(stack, 12);
    CItem symbol = Make(kKalimaSymbol, 2, 0x999);
    symbol.m_Durability = 1;
    const int slot = OnTheGround(symbol);
    EXPECT_EQ(13, PickUp(slot).at(3)) << "placed in the next free bag cell";
    EXPECT_EQ(2, static_cast<int>(User().pInventory[12].m_Durability));
    EXPECT_EQ(2, User().pInventory[13].m_Level);
}

TEST_F(ItemPickDropTest, ErrtelDustStacksOnlyWithDustOfItsElement)
{
    const struct
    {
        const char* name;
        uint8_t element;
        int position;          // where it goes
        int countThere;        // the count there afterwards
    } cases[] = {
        {"onto the stack of its element, not the first stack", 2, 13, 3},
        {"an element without a stack takes a cell of its own", 3, 14, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EmptyGroundAndBag();
        for (const auto& [position, element] : {std::pair{12, 1}, std::pair{13, 2}})
        {
            CItem stack = Make(kErrtelDust, 0, 0x880 + position);
            stack.m_Durability = 2;
            stack.m_SocketBonus = static_cast<uint8_t>(element);
            Carry(stack, position);
        }
        CItem dust = Make(kErrtelDust, 0, 0x899);
        dust.m_Durability = 1;
        const int slot = OnTheGround(dust);
        MapC[0].m_Item[slot].m_SocketBonus = c.element;
        PickUp(slot);
        EXPECT_EQ(2, static_cast<int>(User().pInventory[12].m_Durability)) << "the stack of another element";
        const CItem& there = User().pInventory[c.position];
        ASSERT_TRUE(there.IsItem());
        EXPECT_EQ(c.countThere, static_cast<int>(there.m_Durability));
        EXPECT_EQ(c.element, there.m_SocketBonus & 0x0F);
        EXPECT_FALSE(Lying(slot));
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
    EXPECT_GE(SlotOfSerial(0x901), 0) << "the item lies on the ground";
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
