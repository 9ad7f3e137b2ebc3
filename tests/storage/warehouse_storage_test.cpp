// The warehouse, gift-counter, daily-statement, helper, SNS and warehouse-number messages on a real
// database.
#include "ks_storage_fixture.h"

namespace
{
struct WarehouseStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_WAREHOUSE, KS_CONN_GIFT_COUNT, KS_CONN_CLASS_CHANGE, KS_CONN_AUTO_QUERY, KS_CONN_HELPER_DATA});
    }
    Bytes Request(const std::string& account)
    {
        Bytes f = C1Frame(0x08, 16);
        PutText(f, 3, account);
        PutLe<uint16_t>(f, 14, 0x0405);
        peers.Clear();
        Dispatch(f);
        auto all = peers.All();
        return all.empty() ? Bytes{} : all.back().bytes;
    }
    Bytes Count(uint8_t sub, const std::string& text)
    {
        Bytes f = C1Frame(0x0F, 18);
        f[3] = sub;
        PutLe<uint16_t>(f, 4, 0x0607);
        PutText(f, 6, text);
        return Ask(f, 0x0F);
    }
};
}

TEST_F(WarehouseStorage, TheFirstRequestMakesTheWarehouseAndTheSecondReadsItEmpty)
{
    Bytes first = Request("test1");
    EXPECT_EQ(first, [] {
        Bytes f = C1Frame(0x10, 16);
        PutText(f, 3, "test1");
        PutLe<uint16_t>(f, 14, 0x0405);
        return f;
    }());
    Bytes second = Request("test1");
    ASSERT_EQ(second.size(), 7708u);
    EXPECT_EQ(second[3], 0x08);
    EXPECT_EQ(GetText(second, 4, 10), "test1");
    EXPECT_EQ(GetLe<uint16_t>(second, 16), 0x0405);
    EXPECT_EQ(GetLe<int32_t>(second, 20), 0);
    EXPECT_EQ(Slice(second, 24, 7680), Bytes(7680, 0xFF));
    EXPECT_EQ(GetLe<uint16_t>(second, 7704), 0);
}

TEST_F(WarehouseStorage, ItemsMoneyAndPasswordAreSavedAndReadBack)
{
    Request("test2");
    Bytes save = C2Frame(0x09, 7708);
    PutText(save, 4, "test2");
    PutLe<int32_t>(save, 20, 123456);
    Bytes items = Pattern(7680, 17);
    std::memcpy(save.data() + 24, items.data(), items.size());
    PutLe<uint16_t>(save, 7704, 60000);
    Dispatch(save);
    Bytes a = Request("test2");
    ASSERT_EQ(a.size(), 7708u);
    EXPECT_EQ(GetLe<int32_t>(a, 20), 123456);
    EXPECT_EQ(Slice(a, 24, 7680), items);
    EXPECT_EQ(GetLe<uint16_t>(a, 7704), 60000);

    Bytes money = C1Frame(0x12, 20);
    PutText(money, 3, "test2");
    PutLe<int32_t>(money, 16, 99);
    Dispatch(money);
    EXPECT_EQ(GetLe<int32_t>(Request("test2"), 20), 99);
}

TEST_F(WarehouseStorage, AnAccountNameWithAQuoteIsStoredLiterally)
{
    Request("O'Ne;--");
    EXPECT_EQ(Sql("SELECT AccountID FROM vyronline.warehouse"), "O'Ne;--");
    EXPECT_EQ(Request("O'Ne;--").size(), 7708u);
}

TEST_F(WarehouseStorage, TheGiftCountGrowsFromOneAndStopsAtTheTopOfItsByte)
{
    Bytes a = Count(0x00, "test1");
    EXPECT_EQ(a, (Bytes{0xC1, 8, 0x0F, 0x00, 0x07, 0x06, 1, 0}));
    EXPECT_EQ(Count(0x00, "test1")[6], 2);
    EXPECT_EQ(Sql("SELECT UseCount FROM vyronline.GiftSystem WHERE AccountID = 'test1'"), "2");

    Sql("UPDATE vyronline.GiftSystem SET UseCount = 254 WHERE AccountID = 'test1'");
    EXPECT_EQ(Count(0x00, "test1")[6], 255);
    EXPECT_EQ(Count(0x00, "test1")[6], 255); // stored 255: still 255, not 0
    EXPECT_EQ(Sql("SELECT UseCount FROM vyronline.GiftSystem WHERE AccountID = 'test1'"), "256");

    // The class-change counter is kept by character name; its answer echoes sub 02.
    Bytes c = Count(0x02, "Aldric");
    EXPECT_EQ(c[3], 0x02);
    EXPECT_EQ(c[6], 1);
}

TEST_F(WarehouseStorage, DailyStatementsRunByNumberAndUnknownNumbersDoNothing)
{
    Count(0x00, "test1");
    Sql("UPDATE vyronline.Character SET RESETS = 4, QuestIndex = 2");
    peers.Clear();
    auto daily = [&](int32_t number) {
        Bytes f = C1Frame(0x0F, 8);
        f[3] = 0x10;
        PutLe<int32_t>(f, 4, number);
        Dispatch(f);
    };
    daily(5);
    daily(-1);
    EXPECT_EQ(Sql("SELECT UseCount FROM vyronline.GiftSystem"), "1");
    daily(2);
    EXPECT_EQ(Sql("SELECT UseCount FROM vyronline.GiftSystem"), "0");
    daily(1);
    daily(3);
    EXPECT_EQ(Sql("SELECT DISTINCT RESETS || ',' || QuestIndex FROM vyronline.Character"), "0,0");
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(WarehouseStorage, HelperDataWithoutARowAnswersTheFlagAndIsSavedAndReadBack)
{
    auto ask = [&] {
        Bytes f = C2Frame(0x17, 544);
        PutLe<int32_t>(f, 4, 77);
        PutText(f, 8, "test1");
        PutText(f, 19, "Aldric");
        return Ask(f, 0x17);
    };
    Bytes a = ask();
    ASSERT_EQ(a.size(), 544u);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 77);
    EXPECT_EQ(GetText(a, 8, 11), "test1");
    EXPECT_EQ(GetText(a, 19, 11), "Aldric");
    EXPECT_EQ(a[30], 1);
    EXPECT_EQ(Slice(a, 31, 511), Bytes(511, 0xFF));

    Bytes save = C2Frame(0x1F, 544);
    PutText(save, 19, "Aldric");
    Bytes data = Pattern(511, 1);
    std::memcpy(save.data() + 31, data.data(), data.size());
    Dispatch(save);
    data[0] = 0xEE;
    std::memcpy(save.data() + 31, data.data(), data.size());
    Dispatch(save); // the second save updates the row
    a = ask();
    EXPECT_EQ(a[30], 0);
    EXPECT_EQ(Slice(a, 31, 511), data);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.HelperData"), "1");
}

TEST_F(WarehouseStorage, SnsDataAndTheWarehouseNumberAreStored)
{
    Open({KS_CONN_SNS, KS_CONN_WAREHOUSE_NUMBER});
    Bytes sns = C2Frame(0xDF, 284);
    PutText(sns, 17, "Aldric");
    Bytes data = Pattern(255, 2);
    std::memcpy(sns.data() + 28, data.data(), data.size());
    Dispatch(sns);
    EXPECT_EQ(Sql("SELECT length(Data) FROM vyronline.SNSData WHERE Name = 'Aldric'"), "255");

    Request("test1");
    Bytes money = C1Frame(0x12, 20);
    PutText(money, 3, "test1");
    PutLe<int32_t>(money, 16, 500);
    Dispatch(money);
    Bytes vault = C1Frame(0xEA, 20);
    vault[3] = 0x04;
    PutLe<int32_t>(vault, 4, 42);
    PutText(vault, 8, "test1");
    vault[19] = 2;
    Bytes a = Ask(vault, 0xEA);
    EXPECT_EQ(a, (Bytes{0xC1, 12, 0xEA, 0x04, 42, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.Has("Set Warehouse Number (2) : [test1]"));
    // Warehouse 2 is new and empty; warehouse 0 keeps its money aside.
    EXPECT_EQ(GetLe<int32_t>(Request("test1"), 20), 0);
    vault[19] = 0;
    Dispatch(vault);
    EXPECT_EQ(GetLe<int32_t>(Request("test1"), 20), 500);
}
