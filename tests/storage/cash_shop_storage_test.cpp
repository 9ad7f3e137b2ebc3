// The cash shop of an account: the balance reads in their two orders, changes bounded at 0 and at
// 2147483647, the purchase and gift checks, the stored items by page, and periodic item times.
#include "ks_storage_fixture.h"

namespace
{
struct CashShopStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({12, 25});
        Sql("INSERT INTO vyronline.Character (Name, AccountID) VALUES ('Ann', 'acc2')");
    }
    static Bytes C1Account(uint8_t head, int sub, int size, const std::string& account = "acc1")
    {
        Bytes f = C1Frame(head, size);
        if (sub >= 0)
            f[3] = static_cast<uint8_t>(sub);
        PutLe<uint16_t>(f, 4, 0x0102);
        PutText(f, 6, account);
        return f;
    }
    static Bytes C2Account(uint8_t sub, int size)
    {
        Bytes f = C2Frame(0x18, size);
        f[4] = sub;
        PutLe<uint16_t>(f, 6, 0x0102);
        PutText(f, 8, "acc1");
        return f;
    }
    void Change(uint8_t sub, int32_t c, int32_t p, int32_t d, const std::string& other = "")
    {
        Bytes f = C1Account(0x18, sub, 40);
        PutText(f, 17, other);
        PutLe<int32_t>(f, 28, c);
        PutLe<int32_t>(f, 32, p);
        PutLe<int32_t>(f, 36, d);
        Dispatch(f);
    }
    std::string Balances(const std::string& account = "acc1")
    {
        return Sql("SELECT QuellC || ',' || QuellP || ',' || DuziriPoint FROM vyronline.T_InGameShop_Point WHERE "
                   "AccountID = '" + account + "'");
    }
    void Store(int type, int package, const std::string& giftName = "")
    {
        Bytes f = C2Account(0x32, 268);
        f[30] = static_cast<uint8_t>(type);
        PutLe<int32_t>(f, 32, package);
        PutLe<int32_t>(f, 36, 2);
        PutLe<int32_t>(f, 40, 3);
        PutLe<double>(f, 48, 12.5);
        f[56] = 1;
        PutText(f, 57, giftName);
        PutText(f, 68, "for you");
        Dispatch(f);
    }
    Bytes List(int page, int type = 83)
    {
        Bytes f = C1Account(0x18, 0x03, 25);
        PutLe<int32_t>(f, 20, page);
        f[24] = static_cast<uint8_t>(type);
        return Ask(f, 0x18);
    }
    Bytes Buy()
    {
        Bytes f = C1Account(0x18, 0x01, 41);
        for (int i = 20; i <= 40; ++i)
            f[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        return Ask(f, 0x18);
    }
};

TEST_F(CashShopStorage, BalanceReadsCreateTheRowAndAnswerInTheirOrder)
{
    Bytes refresh = C1Account(0x18, 0x06, 32);
    EXPECT_EQ(GetLe<int32_t>(Ask(refresh, 0x18), 32), 0);
    EXPECT_EQ(Balances(), "") << "the refresh creates no row";
    Bytes old = Ask(C1Account(0xD1, -1, 17), 0xD1);
    ASSERT_EQ(old.size(), 32u);
    EXPECT_EQ(GetLe<float>(old, 20), 0.0f);
    EXPECT_EQ(Balances(), "0,0,0");

    Change(0x30, 10, 20, 30);
    old = Ask(C1Account(0xD1, -1, 17), 0xD1);
    EXPECT_EQ(GetLe<float>(old, 20), 20.0f) << "QuellP first";
    EXPECT_EQ(GetLe<float>(old, 24), 10.0f);
    EXPECT_EQ(GetLe<float>(old, 28), 30.0f);
    Bytes point = Ask(C1Account(0x18, 0x00, 17), 0x18);
    Bytes expected = C1Account(0x18, 0x00, 32);
    PutLe<int32_t>(expected, 20, 10);
    PutLe<int32_t>(expected, 24, 20);
    PutLe<int32_t>(expected, 28, 30);
    EXPECT_EQ(point, expected) << "QuellC first";

    Bytes fresh = Ask(C1Account(0x18, 0x00, 17, "acc3"), 0x18);
    EXPECT_EQ(fresh[17], 0);
    EXPECT_EQ(Balances("acc3"), "0,0,0");
}

TEST_F(CashShopStorage, ChangesStayWithinZeroAndTheLargestBalance)
{
    Change(0x31, 50, 50, 50);
    EXPECT_EQ(Balances(), "0,0,0") << "a subtraction without a row stores zeros";
    Change(0x30, 30, 2147483600, 5);
    Change(0x30, 0, 100, 0);
    EXPECT_EQ(Balances(), "30,2147483647,5");
    Change(0x31, 50, 47, -10);
    EXPECT_EQ(Balances(), "0,2147483600,15") << "never below zero; a negative amount is bounded too";
    Change(0x30, -100, 0, 0);
    EXPECT_EQ(Balances(), "0,2147483600,15");
    Change(0x30, 7, 0, 0, "acc2");
    EXPECT_EQ(Balances("acc2"), "7,0,0") << "the second account is chosen when given";
}

TEST_F(CashShopStorage, AFailedPurchaseCheckChangesNothing)
{
    Bytes missing = Buy();
    ASSERT_EQ(missing.size(), 60u);
    EXPECT_EQ(missing[17], 1) << "no balances";
    EXPECT_EQ(Balances(), "");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.CashShopInventory"), "0");

    Change(0x30, 100, 0, 0);
    Store(83, 1);
    Store(83, 2);
    Bytes ok = Buy();
    EXPECT_EQ(ok[17], 0);
    for (int i = 20; i <= 40; ++i)
        EXPECT_EQ(ok[static_cast<size_t>(i)], i) << "echoed byte " << i;
    EXPECT_EQ(GetLe<int32_t>(ok, 44), 100);
    EXPECT_EQ(GetLe<int32_t>(ok, 56), 2);
    EXPECT_EQ(Balances(), "100,0,0");
}

TEST_F(CashShopStorage, TwelveItemsFillTwoPages)
{
    for (int i = 1; i <= 12; ++i)
        Store(83, i);
    Store(71, 99, "Ann");
    Bytes first = List(1);
    ASSERT_EQ(first.size(), 2272u);
    EXPECT_EQ(GetLe<int32_t>(first, 28), 12);
    EXPECT_EQ(GetLe<int32_t>(first, 32), 9);
    Bytes second = List(2);
    EXPECT_EQ(GetLe<int32_t>(second, 28), 12);
    EXPECT_EQ(GetLe<int32_t>(second, 32), 3);
    EXPECT_EQ(GetLe<int32_t>(second, 40 + 8), 10) << "the tenth item heads page 2";

    Bytes gift = List(1, 71);
    EXPECT_EQ(GetLe<int32_t>(gift, 32), 1);
    Bytes entry = Slice(gift, 40, 248);
    EXPECT_EQ(GetLe<int32_t>(entry, 4), 0) << "main item code";
    EXPECT_EQ(GetLe<int32_t>(entry, 8), 99);
    EXPECT_EQ(GetLe<double>(entry, 24), 12.5);
    EXPECT_EQ(entry[32], 1);
    EXPECT_EQ(GetText(entry, 33, 11), "Ann");
    EXPECT_EQ(GetText(entry, 44, 200), "for you");

    Bytes use = C1Account(0x18, 0x04, 31);
    PutLe<int32_t>(use, 20, GetLe<int32_t>(entry, 0));
    Bytes used = Ask(use, 0x18);
    ASSERT_EQ(used.size(), 280u);
    EXPECT_EQ(used[19], 0);
    EXPECT_EQ(Slice(used, 32, 244), Slice(entry, 0, 244));
    PutLe<int32_t>(use, 20, 999999);
    EXPECT_EQ(Ask(use, 0x18)[19], 1);
    // Another account naming an item of this box gets nothing.
    Bytes stranger = C1Account(0x18, 0x04, 31, "acc2");
    PutLe<int32_t>(stranger, 20, GetLe<int32_t>(entry, 0));
    EXPECT_EQ(Ask(stranger, 0x18)[19], 1);
}

TEST_F(CashShopStorage, AGiftNeedsAReceiverAndCountsItsBox)
{
    Bytes f = C2Account(0x02, 256);
    PutText(f, 45, "Nobody");
    Bytes none = Ask(f, 0x18);
    ASSERT_EQ(none.size(), 284u);
    EXPECT_EQ(none[19], 1);
    EXPECT_EQ(GetLe<int32_t>(none, 268), 0) << "no balances are read";

    Change(0x30, 40, 0, 0);
    PutText(f, 45, std::string("Ann\0\0\0", 6));
    Bytes gift = Ask(f, 0x18);
    EXPECT_EQ(gift[19], 0);
    EXPECT_EQ(GetText(gift, 256, 11), "acc2");
    EXPECT_EQ(GetLe<int32_t>(gift, 268), 40);
    EXPECT_EQ(GetLe<int32_t>(gift, 280), 0);
}

TEST_F(CashShopStorage, PeriodicItemTimesAreKept)
{
    Bytes save = C2Account(0x34, 20 + 8 * 2);
    save[19] = 2;
    PutLe<int32_t>(save, 20, 501);
    PutLe<int32_t>(save, 24, 3600);
    PutLe<int32_t>(save, 28, 502);
    PutLe<int32_t>(save, 32, 60);
    Dispatch(save);
    PutLe<int32_t>(save, 24, 1800);
    Dispatch(save);

    Bytes ask = C2Account(0x05, 20 + 8 * 2);
    ask[19] = 2;
    ask[20] = 4;
    PutLe<int32_t>(ask, 24, 501);
    PutLe<int32_t>(ask, 32, 777);
    Bytes times = Ask(ask, 0x18);
    ASSERT_EQ(times.size(), 20u + 12 * 2);
    EXPECT_EQ(Slice(times, 20, 12), (Bytes{4, 0, 0, 0, 0xF5, 1, 0, 0, 0x08, 0x07, 0, 0}));
    EXPECT_EQ(GetLe<int32_t>(times, 32 + 4), 777);
    EXPECT_EQ(GetLe<int32_t>(times, 32 + 8), 0) << "an unknown item starts at 0";
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.CashShopPeriodicItem"), "3");
}

TEST_F(CashShopStorage, AChangeThatCannotBeStoredLeavesTheBalances)
{
    Change(0x30, 10, 20, 30);
    FailWrites("T_InGameShop_Point", "UPDATE");
    Change(0x31, 5, 5, 5);
    Change(0x30, 5, 5, 5);
    AllowWrites("T_InGameShop_Point");
    EXPECT_EQ(Balances(), "10,20,30");
    Change(0x31, 5, 5, 5);
    EXPECT_EQ(Balances(), "5,15,25");
}
}
