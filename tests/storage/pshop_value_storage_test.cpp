// Personal-shop prices: saved together, loaded per character, deleted and moved with their item.
#include "ks_storage_fixture.h"

namespace
{
Bytes Price(int32_t position, int64_t serial, int32_t money, int16_t jewels)
{
    Bytes p(32, 0);
    PutLe<int32_t>(p, 0, position);
    PutLe<int64_t>(p, 8, serial);
    PutLe<int32_t>(p, 16, money);
    PutLe<int16_t>(p, 20, jewels);
    PutLe<int16_t>(p, 22, static_cast<int16_t>(jewels + 1));
    PutLe<int16_t>(p, 24, static_cast<int16_t>(jewels + 2));
    return p;
}

struct PShopValueStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PSHOP});
    }

    void Save(const std::vector<Bytes>& prices, int claimed = -1)
    {
        Bytes f = C2Frame(0xEB, static_cast<int>(32 + 32 * prices.size()));
        f[4] = static_cast<uint8_t>(claimed >= 0 ? claimed : static_cast<int>(prices.size()));
        PutText(f, 5, "acc1");
        PutText(f, 16, "Tess");
        for (size_t i = 0; i < prices.size(); ++i)
            std::memcpy(f.data() + 32 + 32 * i, prices[i].data(), 32);
        Dispatch(f);
    }
    Bytes Load()
    {
        Bytes f = C1Frame(0xE9, 32);
        PutText(f, 3, "acc1");
        PutText(f, 14, "Tess");
        PutLe<int32_t>(f, 28, 91);
        return Ask(f, 0xE9);
    }
    static Bytes Answer(const std::vector<Bytes>& prices)
    {
        Bytes a = C2Frame(0xE9, 1040);
        a[4] = static_cast<uint8_t>(prices.size());
        PutLe<int32_t>(a, 8, 91);
        for (size_t i = 0; i < prices.size(); ++i)
            std::memcpy(a.data() + 16 + 32 * i, prices[i].data(), 32);
        return a;
    }
};

TEST_F(PShopValueStorage, PricesAreSavedLoadedDeletedAndMoved)
{
    EXPECT_EQ(Load(), Answer({}));
    Save({});
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PShopItemValueInfo"), "0");
    Save({Price(12, 5001, 100000, 3), Price(14, 5002, 0, 7)});
    EXPECT_EQ(Load(), Answer({Price(12, 5001, 100000, 3), Price(14, 5002, 0, 7)}));

    Bytes move = C1Frame(0xED, 36);
    PutText(move, 3, "acc1");
    PutText(move, 14, "Tess");
    PutLe<int32_t>(move, 28, 12);
    PutLe<int32_t>(move, 32, 20);
    Dispatch(move);
    Bytes del = C1Frame(0xEC, 32);
    PutText(del, 3, "acc1");
    PutText(del, 14, "Tess");
    PutLe<int32_t>(del, 28, 14);
    Dispatch(del);
    EXPECT_EQ(Load(), Answer({Price(20, 5001, 100000, 3)}));
}

TEST_F(PShopValueStorage, ASaveIsStoredWholeOrNotAtAll)
{
    FailWrites("T_PShopItemValueInfo", "INSERT", "NEW.ItemInvenNum = 14");
    Save({Price(12, 5001, 1, 0), Price(14, 5002, 1, 0)});
    AllowWrites("T_PShopItemValueInfo");
    Save({Price(12, 5001, 1, 0)}, 2); // two claimed, one carried
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PShopItemValueInfo"), "0");
    EXPECT_EQ(log.Count("error-L2"), 1);
}
}
