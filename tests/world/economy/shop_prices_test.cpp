// The operator's price table, the buy-back list of sold items and the Ruud store's purchase limit.
#include "tests/world/protocol/client_messages_fixture.h"

#include "platform/local_time.h"
#include "world/data/items/item_value.h"
#include "world/economy/restore_item.h"
#include "world/economy/ruud_store.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"

namespace
{
std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

constexpr int kSword = ItemCode(0, 0);

CItem ItemOf(int code, int level, int excellent)
{
    CItem item;
    item.m_Level = static_cast<int16_t>(level);
    item.m_Code = static_cast<int16_t>(code);
    item.m_Excellent = static_cast<uint8_t>(excellent);
    return item;
}

TEST(ItemPriceTable, TheFirstMatchingRowWinsExactKeysBeforeOpenOnes)
{
    TempDir dir;
    const std::string path = dir.Write(
        "ItemPrice.xml",
        "<ItemPrice><Manager>"
        "<Note Cat=\"0\" Index=\"5\" Value=\"77\" />"
        "<Item Cat=\"0\" Index=\"0\" Level=\"-1\" Grade=\"-1\" Value=\"1000\" />"
        "<Item Cat=\"0\" Index=\"0\" Level=\"5\" Grade=\"-1\" Value=\"2000\" />"
        "<Item Cat=\"0\" Index=\"1\" Level=\"5\" Grade=\"63\" Value=\"700\" />"
        "<Item Cat=\"0\" Index=\"1\" Level=\"5\" Grade=\"-1\" Value=\"900\" />"
        "<Item Cat=\"0\" Index=\"2\" Level=\"-1\" Grade=\"0\" Value=\"500\" Sell=\"0\" />"
        "<Price Cat=\"0\" Index=\"3\" Value=\"10\" Sell=\"4\" />"
        "</Manager></ItemPrice>");
    g_ItemValue.LoadItemPrice(path);
    struct Case
    {
        int code, level, excellent;
        bool found;
        int value, sell;
    };
    const Case cases[] = {
        {kSword, 5, 0, true, 2000, 0}, {kSword, 4, 0, true, 1000, 0},     {ItemCode(0, 1), 5, 63, true, 700, 0},
        {ItemCode(0, 1), 5, 1, true, 900, 0}, {ItemCode(0, 2), 9, 0, true, 500, 0}, {ItemCode(0, 2), 9, 1, false, 0, 0},
        {ItemCode(0, 3), 0, 0, true, 10, 4},  {ItemCode(0, 3), 1, 0, false, 0, 0},
        // The rows run from the first Item on, whatever their names: the note before it is none.
        {ItemCode(0, 5), 0, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " +" << c.level << " exc " << c.excellent);
        int value = -7;
        int sell = -7;
        EXPECT_EQ(g_ItemValue.GetItemPrice(ItemOf(c.code, c.level, c.excellent), value, sell), c.found);
        EXPECT_EQ(value, c.found ? c.value : -7);
        EXPECT_EQ(sell, c.found ? c.sell : -7);
    }
    // A misspelt root empties the table; a file that does not parse keeps it.
    g_ItemValue.LoadItemPrice(dir.Write("Bad.xml", "<ItemPrice><Manager>"));
    EXPECT_EQ(g_ItemValue.Rows().size(), 6u);
    g_ItemValue.LoadItemPrice(dir.Write("Other.xml", "<ItemPrices><Manager><Item Cat=\"0\" /></Manager></ItemPrices>"));
    EXPECT_TRUE(g_ItemValue.Rows().empty());
}

class BuyBackTest : public ClientMessagesTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        if (OpenItemScript(SampleData("Items/ItemList.xml")) != 1)
            GTEST_SKIP() << "the sample item list is not found (PROJECT_SOURCE_DIR)";
        OBJECT_DATA& o = Player(kUser, "Seller");
        std::fill_n(o.pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE);
        o.CloseType = 255;
        o.Money = 100;
        gRestoreItemFeature = true;
        CItem sword;
        sword.m_Serial = 0x77;
        sword.m_Level = 7;
        sword.m_Durability = 20;
        sword.Build(kSword, 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
        ASSERT_EQ(gObjInventoryInsertItemAt(kUser, sword, 12, false), 12);
        sent_.clear();
    }
    RESTORE_ITEM_DATA& Record(int slot) { return gObj[kUser].lpUserData->RestoreItemList[slot]; }
    // The sale of the sword at position 12 for 50 zen, as the sell handler registers it before it removes it.
    void SellSword()
    {
        int pentagram = -1;
        ASSERT_EQ(g_RestoreSoldItem.RegisterSoldItem(kUser, 12, 50, pentagram), 2);
        EXPECT_EQ(pentagram, 0);
        gObjInventoryDeleteItem(kUser, 12);
    }
    Bytes Restore(int32_t timeKey, uint32_t price, int slot) const
    {
        Bytes body(15, 0);
        PutLE32(&body[4], static_cast<uint32_t>(timeKey));
        PutLE32(&body[8], price);
        PutLE16(&body[12], kSword);
        body[14] = static_cast<uint8_t>(slot);
        return C1(0x6F, 0x02, body);
    }
    uint8_t RestoreAnswer() const { return SentTo(kUser, 0x6F, 0x02).back()[4]; }
};

TEST(BuyBackPrice, TenPercentMoreCappedAtTheZenLimit)
{
    EXPECT_EQ(CRestoreSoldItem::BuyBackPrice(15), 16u);
    EXPECT_EQ(CRestoreSoldItem::BuyBackPrice(1818181818), 1999999999u);
    EXPECT_EQ(CRestoreSoldItem::BuyBackPrice(1818181819), 2000000000u);
    EXPECT_EQ(CRestoreSoldItem::BuyBackPrice(4000000000u), 2000000000u);
}

TEST_F(BuyBackTest, ASoldItemIsBoughtBackWithTheTimeKeyOfTheLastList)
{
    SellSword();
    ASSERT_TRUE(Record(0).Item.IsItem());
    EXPECT_EQ(Record(0).dwPrice, 55u);

    g_RestoreSoldItem.SendRestoreItemList(kUser, 0);
    const auto lists = SentTo(kUser, 0x6F, 0x00);
    ASSERT_EQ(lists.size(), 1u);
    const Bytes& list = lists[0];
    ASSERT_EQ(list.size(), 7u + 23u);
    EXPECT_EQ(list[5], 0);
    EXPECT_EQ(list[6], 1);
    const int32_t timeKey = static_cast<int32_t>(GetLE32(&list[7]));
    EXPECT_GT(timeKey, 86000);
    EXPECT_EQ(GetLE16(&list[7 + 16]), 1);
    EXPECT_EQ(GetLE32(&list[7 + 18]), 55u);
    EXPECT_EQ(list[7 + 22], 0);

    // A sale while the list is open is not kept.
    int pentagram = 0;
    EXPECT_EQ(g_RestoreSoldItem.RegisterSoldItem(kUser, 12, 50, pentagram), -2);

    const Bytes stale = Restore(timeKey + 1, 55, 0);
    CGReqRestoreItem(stale.data(), static_cast<int>(stale.size()), kUser);
    EXPECT_EQ(RestoreAnswer(), RESTORE_REFUSED);
    EXPECT_EQ(gObj[kUser].Money, 100);

    const Bytes good = Restore(timeKey, 55, 0);
    CGReqRestoreItem(good.data(), static_cast<int>(good.size()), kUser);
    EXPECT_EQ(RestoreAnswer(), RESTORE_DONE);
    EXPECT_EQ(gObj[kUser].Money, 45);
    EXPECT_EQ(gObj[kUser].pInventory[12].m_Serial, 0x77u);
    EXPECT_FALSE(Record(0).Item.IsItem());
    EXPECT_EQ(SentTo(kUser, 0x6F, 0x00).back()[5], 1) << "the list follows with the refresh flag";
}

// The storage server's load answer: no stored row (result 5) is a character without a list yet, which starts with an
// empty one and may save it; a failed read leaves the list unloaded, so that it is never saved over the stored one.
TEST_F(BuyBackTest, ALoadAnswerWithoutAStoredRowGivesAnEmptyListThatIsSaved)
{
    const struct
    {
        uint8_t result;
        bool loaded;
    } rows[] = {{5, true}, {4, false}, {1, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "result " << int(row.result));
        gObj[kUser].lpUserData->RestoreListLoaded = 0;
        lines_.clear();
        Bytes answer(13 + RESTORE_ITEM_SLOTS * RESTORE_ITEM_RECORD_BYTES, 0);
        answer[0] = 0xC2;
        answer[1] = static_cast<uint8_t>(answer.size() >> 8);
        answer[2] = static_cast<uint8_t>(answer.size());
        answer[3] = 0x6F;
        PutLE32(&answer[8], kUser);
        answer[12] = row.result;
        DGAnsRestoreItemListInfo(answer.data(), static_cast<int>(answer.size()));
        EXPECT_EQ(gObj[kUser].lpUserData->RestoreListLoaded, row.loaded ? 1 : 0);
        EXPECT_EQ(LoggedCount("DGAnsRestoreItemListInfo. Result code error [Seller][Seller]"), row.loaded ? 0 : 1);
        for (int slot = 0; slot < RESTORE_ITEM_SLOTS; ++slot)
            EXPECT_FALSE(Record(slot).Item.IsItem()) << slot;
        SellSword();
        EXPECT_EQ(GDReqSaveRestoreItemListInven(kUser), row.loaded);
        ASSERT_EQ(gObjInventoryInsertItemAt(kUser, Record(0).Item, 12, false), 12);
        Record(0).Clear();
    }
}

TEST_F(BuyBackTest, NotEnoughZenKeepsTheRecordAndASixthSaleReplacesTheEarliest)
{
    SellSword();
    gObj[kUser].Money = 54;
    g_RestoreSoldItem.SendRestoreItemList(kUser, 0);
    const int32_t timeKey = Record(0).dwTimeKey;
    const Bytes request = Restore(timeKey, 55, 0);
    CGReqRestoreItem(request.data(), static_cast<int>(request.size()), kUser);
    EXPECT_EQ(RestoreAnswer(), RESTORE_NO_ZEN);
    EXPECT_TRUE(Record(0).Item.IsItem());
    g_RestoreSoldItem.CloseRestoreItemList(kUser);

    for (int slot = 1; slot < RESTORE_ITEM_SLOTS; ++slot)
        Record(slot) = Record(0);
    Record(3).tExpire = Record(0).tExpire - 10;
    Record(4).tExpire = Record(0).tExpire - 10; // a tie goes to the later slot
    CItem sword = Record(0).Item;
    sword.m_Serial = 0x78;
    ASSERT_EQ(gObjInventoryInsertItemAt(kUser, sword, 12, false), 12);
    int pentagram = 0;
    ASSERT_EQ(g_RestoreSoldItem.RegisterSoldItem(kUser, 12, 50, pentagram), 2);
    EXPECT_EQ(Record(4).Item.m_Serial, 0x78u);
    EXPECT_EQ(Record(3).Item.m_Serial, 0x77u);
    EXPECT_TRUE(Logged("RIREG_EX[4,"));
}

TEST_F(BuyBackTest, RuudStorePurchasesEndAtTheStoreTime)
{
    TempDir dir;
    g_RuudStore.LoadRuudShop(dir.Write(
        "RuudShop.xml", "<RuudShop Enable=\"1\" ShopTime=\"0\"><Character Class=\"255\">"
                        "<Item Cat=\"0\" Index=\"0\" Price=\"10\" /><Item Cat=\"99\" Index=\"0\" Price=\"1\" />"
                        "<Item Cat=\"0\" Index=\"1\" Price=\"10\" /></Character></RuudShop>"));
    EXPECT_EQ(g_RuudStore.Offer().size(), 2u);
    EXPECT_EQ(g_RuudStore.Offer().count(2), 1u) << "a refused row keeps its number";
    std::string rows;
    for (int i = 0; i < 257; ++i)
        rows += "<Item Cat=\"0\" Index=\"0\" Price=\"1\" />";
    g_RuudStore.LoadRuudShop(dir.Write("Long.xml", "<RuudShop ShopTime=\"0\"><Character Class=\"255\">" + rows +
                                                        "</Character></RuudShop>"));
    EXPECT_EQ(g_RuudStore.Offer().size(), 256u) << "row 256 would be listed as row 0";
    g_RuudStore.LoadRuudShop((dir.Path() / "RuudShop.xml").string());
    OBJECT_DATA& o = gObj[kUser];
    o.lpUserData->Ruud = 100;
    ASSERT_TRUE(g_RuudStore.OpenRuudShop(0, &o));
    const auto lists = SentTo(kUser, 0x31);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 6u + 2u * 13u);
    EXPECT_EQ(lists[0][4], 0x17);
    const Bytes buy = C1(0xD0, 0xF0, {0});
    CGReqRuudStoreBuyItem(buy.data(), static_cast<int>(buy.size()), kUser);
    const auto answers = SentTo(kUser, 0xD0, 0xF0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][4], RUUD_TIME_OVER);
    EXPECT_EQ(o.lpUserData->Ruud, 100);
    EXPECT_EQ(o.m_IfState.use, 0u) << "the store window is closed";
}
} // namespace
