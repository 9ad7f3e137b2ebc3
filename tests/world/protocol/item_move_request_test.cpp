// The item move request: the warehouse fee taken from the purse or the warehouse money, the refusals that
// answer 0xFF with the client's item bytes, and the equipment change the viewers see.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/base/warehouse_fee.h"
#include "world/wire/item_encoding.h"
#include "world/items/inventory_move.h"
#include "world/handlers/client/item_move.h"

using namespace groundtest;

namespace
{
class ItemMoveRequestTest : public GroundItemsTest
{
protected:
    void SetUp() override
    {
        GroundItemsTest::SetUp();
        std::fill(User().pWarehouseMap, User().pWarehouseMap + WAREHOUSE_POSITIONS, GRID_FREE);
        User().Level = 50;
        fee_ = CalcWarehouseFee(User().Level, User().mLevel, User().WarehousePW);
        ASSERT_GT(fee_, 0);
    }

    void OpenWarehouse()
    {
        User().m_IfState.use = 1;
        User().m_IfState.type = 6;
        User().m_IfState.state = 1;
        User().WarehouseOpen = 1;
    }

    // The request of the item at the source of its kind; the answer (C3 11 24), or nothing.
    Bytes Move(int sourceKind, int source, const CItem& shown, int targetKind, int target)
    {
        Advance(1000);
        Bytes request = {0xC1, 19, 0x24, static_cast<uint8_t>(sourceKind), static_cast<uint8_t>(source)};
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, shown);
        request.insert(request.end(), info, info + sizeof(info));
        request.push_back(static_cast<uint8_t>(targetKind));
        request.push_back(static_cast<uint8_t>(target));
        sent_.clear();
        CGInventoryItemMoveRecv(request.data(), static_cast<int>(request.size()), kUser);
        const std::vector<Bytes> answers = SentTo(kUser, 0x24);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }

    static Bytes Answer(uint8_t result, uint8_t position, const CItem& shown)
    {
        Bytes out = {0xC3, 17, 0x24, result, position};
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, shown);
        out.insert(out.end(), info, info + sizeof(info));
        return out;
    }

    int32_t fee_ = 0;
};

TEST_F(ItemMoveRequestTest, TheWarehouseFeeComesFromThePurseOrTheWarehouseMoney)
{
    struct Case
    {
        const char* name;
        int32_t money, warehouseMoney; // in fees
        bool moved;
        int32_t moneyAfter, warehouseAfter; // in fees
    };
    const Case cases[] = {
        {"from the purse", 3, 0, true, 2, 0},
        {"the purse would be empty: from the warehouse money", 1, 10, true, 1, 9},
        {"exactly the fee and nothing in the warehouse: refused", 1, 0, false, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::fill(User().pWarehouseMap, User().pWarehouseMap + WAREHOUSE_POSITIONS, GRID_FREE);
        for (int position = 0; position < INVENTORY_POSITIONS; ++position)
            User().pInventory[position].Clear();
        std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES, GRID_FREE);
        const CItem sword = Make(kSword, 0, 0x6001);
        User().pWarehouse[0] = sword;
        WarehouseMapUpdate(User().pWarehouse, User().pWarehouseMap, 0, 0, GRID_TAKEN);
        OpenWarehouse();
        User().Money = c.money * fee_;
        User().WarehouseMoney = c.warehouseMoney * fee_;
        const Bytes answer = Move(BOX_WAREHOUSE, 0, sword, BOX_INVENTORY, 12);
        EXPECT_EQ(c.moved ? Answer(0, 12, sword) : Answer(0xFF, 0, sword), answer);
        EXPECT_EQ(c.moved, User().pInventory[12].IsItem());
        EXPECT_EQ(!c.moved, User().pWarehouse[0].IsItem());
        EXPECT_EQ(c.moneyAfter * fee_, User().Money);
        EXPECT_EQ(c.warehouseAfter * fee_, User().WarehouseMoney);
    }
}

TEST_F(ItemMoveRequestTest, RefusedMovesAnswer0xFFWithTheClientsItem)
{
    const CItem sword = Make(kSword, 0, 0x6002);
    Carry(sword, 12);
    EXPECT_EQ(Answer(0xFF, 0, sword), Move(BOX_INVENTORY, 12, sword, BOX_INVENTORY, 12)) << "onto itself";
    User().PenaltyMask = 4;
    EXPECT_EQ(Answer(0xFF, 0, sword), Move(BOX_INVENTORY, 12, sword, BOX_INVENTORY, 40)) << "items may not be touched";
    User().PenaltyMask = 0;
    EXPECT_EQ(Answer(0xFF, 0, sword), Move(BOX_INVENTORY, 12, sword, BOX_WAREHOUSE, 0)) << "no warehouse open";
    EXPECT_TRUE(Logged("[picker][picker] error-L1 : used not Warehouse"));
    EXPECT_EQ(0x6002u, User().pInventory[12].m_Serial);
    const Bytes shortFrame = {0xC1, 18, 0x24, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    sent_.clear();
    CGInventoryItemMoveRecv(shortFrame.data(), static_cast<int>(shortFrame.size()), kUser);
    EXPECT_TRUE(SentTo(kUser, 0x24).empty()) << "a short frame is not read";
}

// A box the client shows only in its window: with the window closed, a move into it (or out of it) is refused
// for every box kind, and the item stays where it was.
TEST_F(ItemMoveRequestTest, AMoveIntoABoxWhoseWindowIsClosedIsRefusedForEveryKind)
{
    const CItem sword = Make(kSword, 0, 0x6004);
    Carry(sword, 12);
    std::fill(User().pChaosBoxMap, User().pChaosBoxMap + CHAOS_BOX_POSITIONS, GRID_FREE);
    uint8_t* pentagramMap = User().lpUserData->PentagramMixMap.get();
    std::fill(pentagramMap, pentagramMap + PENTAGRAM_MIX_BOX_SIZE, GRID_FREE);
    for (int kind = BOX_CHAOS; kind <= BOX_BOOTY_LAST; ++kind)
    {
        if (kind == BOX_PSHOP)
            continue;
        SCOPED_TRACE(kind);
        EXPECT_EQ(Answer(0xFF, 0, sword), Move(BOX_INVENTORY, 12, sword, kind, 0));
        EXPECT_EQ(0x6004u, User().pInventory[12].m_Serial);
        EXPECT_FALSE(User().pChaosBox[0].IsItem());
        EXPECT_FALSE(User().lpUserData->PentagramMixItems[0].IsItem());
    }
    EXPECT_TRUE(Logged("[picker][picker] error-L1 : used not ChaosBox"));

    // With the combination window open the same moves go in, and come back out.
    User().m_IfState.use = 1;
    User().m_IfState.type = 7;
    for (int kind : {BOX_SOCKET_LAST, BOX_PENTAGRAM, BOX_BOOTY_FIRST})
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Answer(static_cast<uint8_t>(kind), 0, sword), Move(BOX_INVENTORY, 12, sword, kind, 0));
        EXPECT_FALSE(User().pInventory[12].IsItem());
        EXPECT_EQ(Answer(0, 12, sword), Move(kind, 0, sword, BOX_INVENTORY, 12));
        EXPECT_EQ(0x6004u, User().pInventory[12].m_Serial);
    }
}

// The gemstone box of the harmony window takes the gemstone only; an equipment place takes the item whose slot it
// is (the hands take either hand's item).
TEST_F(ItemMoveRequestTest, BoxesAndEquipmentPlacesTakeOnlyTheirItems)
{
    constexpr int kGemstoneBox = BOX_HARMONY_FIRST;
    User().Class = 1;
    User().Strength = 500;
    User().Dexterity = 500;
    User().Level = 400;
    std::fill(User().pChaosBoxMap, User().pChaosBoxMap + CHAOS_BOX_POSITIONS, GRID_FREE);
    User().m_IfState.use = 1;
    User().m_IfState.type = 7;
    const CItem sword = Make(kSword, 0, 0x6005);
    const CItem helm = Make(kHelm, 0, 0x6006);
    const CItem gemstone = Make(kGemstone, 0, 0x6007);
    Carry(sword, 12);
    Carry(helm, 14);
    Carry(gemstone, 16);
    struct Case
    {
        const char* what;
        int source;
        const CItem& item;
        int targetKind, target;
        bool taken;
    };
    const Case cases[] = {
        {"a sword into the gemstone box", 12, sword, kGemstoneBox, 0, false},
        {"a helm on the armour place", 14, helm, BOX_INVENTORY, 3, false},
        {"a sword on the helm place", 12, sword, BOX_INVENTORY, 2, false},
        {"the gemstone into the gemstone box", 16, gemstone, kGemstoneBox, 0, true},
        {"a sword in the left hand", 12, sword, BOX_INVENTORY, 1, true},
        {"a helm on the helm place", 14, helm, BOX_INVENTORY, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint8_t taken = c.targetKind == BOX_INVENTORY ? 0 : static_cast<uint8_t>(c.targetKind);
        EXPECT_EQ(Answer(c.taken ? taken : 0xFF, static_cast<uint8_t>(c.target), c.item),
                  Move(BOX_INVENTORY, c.source, c.item, c.targetKind, c.target));
        EXPECT_EQ(!c.taken, User().pInventory[c.source].IsItem());
    }
    EXPECT_EQ(0x6007u, User().pChaosBox[0].m_Serial);
}

TEST_F(ItemMoveRequestTest, AnEquippedItemIsSeenByTheViewersWithItsGlow)
{
    User().Class = 1;
    User().Strength = 500;
    User().Dexterity = 500;
    User().Level = 400;
    const CItem helm = Make(kHelm, 13, 0x6003);
    Carry(helm, 12);
    EXPECT_EQ(Answer(0, 2, helm), Move(BOX_INVENTORY, 12, helm, BOX_INVENTORY, 2));
    const std::vector<Bytes> seen = SentTo(kViewer, 0x25);
    ASSERT_EQ(1u, seen.size());
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, helm);
    Bytes expected = {0xC1, 18, 0x25, static_cast<uint8_t>(kUser >> 8), static_cast<uint8_t>(kUser), info[0], 0x26};
    expected.insert(expected.end(), info + 2, info + sizeof(info));
    expected.push_back(static_cast<uint8_t>(User().ElementNumber));
    EXPECT_EQ(expected, seen[0]) << "position 2, level 13 glows 6: byte 6 is 0x26";
    EXPECT_TRUE(SentTo(kUser, 0x25).empty()) << "not to the mover himself";
}
} // namespace
