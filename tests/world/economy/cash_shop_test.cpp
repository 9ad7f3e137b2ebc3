// The cash shop: the catalogue loaders and lookups, and the purchase, gift and box answers of the storage
// service as a playing user gets them (prices, room, the single product's own price, the foreign account).
#include "tests/world/items/item_test_data.h"
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/economy/cash_shop.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/economy_storage_answers.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item_attribute.h"

#include <fstream>
#include <sstream>

namespace
{
constexpr int kBuyer = 5; // the fixture's first user, checked in SetUp

std::string PackageRow(int mainIndex, int coin, int price, std::initializer_list<int> bases,
                       std::initializer_list<int> mains = {}, int bonus = 0)
{
    std::ostringstream row;
    row << "1 " << mainIndex - 900 << ' ' << mainIndex << " 7181 " << coin << ' ' << price << ' ' << bonus;
    int written = 0;
    for (int b : bases)
        row << ' ' << b, ++written;
    for (; written < 10; ++written)
        row << " 0";
    written = 0;
    for (int m : mains)
        row << ' ' << m, ++written;
    for (; written < 10; ++written)
        row << " 0";
    return row.str() + "\n";
}

std::string ProductRow(int base, int mainIndex, int price, int code)
{
    std::ostringstream row;
    row << base << ' ' << mainIndex << ' ' << price << ' ' << code << " 0 0 0 0 0 0 0 0 255 255 255 255 255 1 0\n";
    return row.str();
}

class CashShopTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ASSERT_EQ(kBuyer, kFirstUser);
        gConfigArdo.CashShopEnable = 1;
        gConfigArdo.CashShopOpenOnAllZone = 1;
        Load(PackageRow(1001, CASHSHOP_COIN_DUZIRIPOINT, 500, {11}) +
                 PackageRow(1002, CASHSHOP_COIN_QUELLC, 250, {11, 12, 13}, {}, 20) +
                 PackageRow(1003, CASHSHOP_COIN_ZEN, 100000, {14}) +
                 PackageRow(1004, CASHSHOP_COIN_RUUD, 300, {15, 0, 17}, {0, 0, 1205}) + "end\n",
             ProductRow(11, 1101, 500, 7181) + ProductRow(12, 1102, 100, 7182) + ProductRow(13, 1103, 80, 7184) +
                 ProductRow(14, 1104, 100000, 7190) + ProductRow(15, 1105, 300, 7189) +
                 ProductRow(17, 1106, 300, 7189) + ProductRow(18, 1205, 250, 7184) + "end\n");
        OBJECT_DATA& o = Player(kBuyer, "Buyer");
        o.CloseCount = -1;
        o.Money = 150000;
        o.lpUserData->Ruud = 1000;
        sent_.clear();
    }
    void TearDown() override
    {
        gConfigArdo.CashShopEnable = 0;
        gConfigArdo.CashShopOpenOnAllZone = 0;
        ClientMessagesTest::TearDown();
    }
    void Load(const std::string& packages, const std::string& products)
    {
        std::ofstream(dir_.File("Package.txt")) << packages;
        std::ofstream(dir_.File("Product.txt")) << products;
        g_CashShop.LoadPackageList(dir_.File("Package.txt"));
        g_CashShop.LoadProductList(dir_.File("Product.txt"));
    }
    // The purchase answer (18 01) for the buyer: the request echoed, the storage result and the balances.
    // A C1 storage answer of the shop for the buyer's slot with that account.
    static Bytes StorageAnswer(uint8_t sub, size_t size, const char* account)
    {
        Bytes f(size, 0);
        f[0] = 0xC1;
        f[1] = static_cast<uint8_t>(size);
        f[2] = 0x18;
        f[3] = sub;
        PutLE16(&f[4], kBuyer);
        std::memcpy(&f[6], account, std::strlen(account));
        return f;
    }
    static Bytes BuyAnswer(int package, int product, uint32_t duziriPoint, uint32_t boxCount, uint8_t result = 0,
                           uint32_t quellC = 0, const char* account = "Buyer")
    {
        Bytes f = StorageAnswer(0x01, 60, account);
        f[17] = result;
        PutLE32(&f[20], static_cast<uint32_t>(package));
        PutLE32(&f[28], static_cast<uint32_t>(product));
        PutLE32(&f[44], quellC);
        PutLE32(&f[52], duziriPoint);
        PutLE32(&f[56], boxCount);
        return f;
    }
    std::vector<Bytes> Results(uint8_t sub) const { return SentTo(kBuyer, 0xD2, sub); }
};

TEST_F(CashShopTest, LoadsRowsUntilTheEndAndResolvesSlotsByTheMainIndexFirst)
{
    ASSERT_EQ(g_CashShop.Packages().size(), 4u);
    ASSERT_EQ(g_CashShop.Products().size(), 7u);
    const CASHSHOP_PACKAGE* p = g_CashShop.FindPackageByMainIndex(1004);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CCashShop::CountPackageItems(*p), 2);
    ASSERT_NE(g_CashShop.ResolvePackageSlot(*p, 0), nullptr);
    EXPECT_EQ(g_CashShop.ResolvePackageSlot(*p, 0)->MainIndex, 1105);
    // Slot 3 names ProductMainIndex 1205 and ProductBaseIndex 17: the main index wins.
    ASSERT_NE(g_CashShop.ResolvePackageSlot(*p, 2), nullptr);
    EXPECT_EQ(g_CashShop.ResolvePackageSlot(*p, 2)->MainIndex, 1205);
    EXPECT_EQ(g_CashShop.FindProductByMainIndex(4242), nullptr);
}

TEST_F(CashShopTest, KeepsTheFirst2000RowsReadsAFileWithoutEndAndReloadsWhole)
{
    std::string many;
    for (int i = 0; i < 2001; ++i)
        many += PackageRow(5000 + i, 1, 1, {11});
    Load(many, ProductRow(11, 1101, 500, 7181));
    EXPECT_EQ(g_CashShop.Packages().size(), 2000u);
    EXPECT_NE(g_CashShop.FindPackageByMainIndex(6999), nullptr);
    EXPECT_EQ(g_CashShop.FindPackageByMainIndex(7000), nullptr);
    EXPECT_EQ(g_CashShop.FindProductByMainIndex(1102), nullptr); // the reload dropped it
    g_CashShop.LoadProductList(dir_.File("missing.txt"));
    EXPECT_EQ(g_CashShop.Products().size(), 1u); // a missing file keeps the table
}

TEST_F(CashShopTest, ItemRequirementsAndTheFixedCodeLists)
{
    OBJECT_DATA& o = gObj[kBuyer];
    struct Case
    {
        int code;
        void (*set)(OBJECT_DATA&);
        bool expected;
    };
    const Case cases[] = {
        {ItemCode(14, 162), [](OBJECT_DATA& u) { u.InventoryExpansion = 1; }, true},
        {ItemCode(14, 162), [](OBJECT_DATA& u) { u.InventoryExpansion = 2; }, false},
        {ItemCode(14, 163), [](OBJECT_DATA& u) { u.WarehouseExpansion = 1; }, false},
        {ItemCode(14, 91), [](OBJECT_DATA& u) { u.ClassCreateFlags = 0x01; }, false},
        {ItemCode(14, 169), [](OBJECT_DATA& u) { u.ClassCreateFlags = 0x01; }, true},
        {ItemCode(13, 93), [](OBJECT_DATA& u) { u.ChangeUp = 1; }, false},
        {ItemCode(13, 93), [](OBJECT_DATA& u) { u.ChangeUp = 2; }, true},
        {ItemCode(14, 13), [](OBJECT_DATA&) {}, true},
    };
    for (const Case& c : cases)
    {
        o.InventoryExpansion = o.WarehouseExpansion = o.ClassCreateFlags = o.ChangeUp = 0;
        c.set(o);
        EXPECT_EQ(CCashShop::CheckItemRequirement(&o, c.code), c.expected) << c.code;
    }
    EXPECT_TRUE(CCashShop::IsCashItem(ItemCode(13, 43)));
    EXPECT_TRUE(CCashShop::IsCashItem(ItemCode(14, 140)));
    EXPECT_FALSE(CCashShop::IsCashItem(ItemCode(14, 95)));
    EXPECT_TRUE(CCashShop::IsNoRepairCashItem(ItemCode(13, 165)));
    EXPECT_FALSE(CCashShop::IsNoRepairCashItem(ItemCode(13, 79)));
    EXPECT_EQ(CashShopItemKind(ItemCode(13, 118)), 2);
    EXPECT_EQ(CashShopItemKind(ItemCode(13, 121)), 3);
}

TEST_F(CashShopTest, APurchaseAnswerDecidesOnPriceRoomAndStorageResult)
{
    struct Case
    {
        const char* what;
        int package;
        int product;
        uint32_t duziriPoint;
        uint32_t boxCount;
        uint8_t storageResult;
        int expected; // -1 no answer
    };
    const Case cases[] = {
        {"no such package", 4242, 0, 1000, 0, 0, 3},
        {"the storage service failed", 1001, 0, 1000, 0, 1, 3},
        {"one point short", 1001, 0, 499, 0, 0, 1},
        {"just enough", 1001, 0, 500, 0, 0, 0},
        {"a full box", 1001, 0, 500, 45, 0, 2},
        {"a single product of another package", 1001, 1102, 1000, 0, 0, -1},
        {"a single product not in the catalogue", 1001, 4242, 1000, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        sent_.clear();
        gObj[kBuyer].CashShopBuyPending = 1;
        const Bytes f = BuyAnswer(c.package, c.product, c.duziriPoint, c.boxCount, c.storageResult);
        DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
        EXPECT_EQ(gObj[kBuyer].CashShopBuyPending, 0) << c.what;
        const auto answers = Results(0x03);
        if (c.expected < 0)
            EXPECT_TRUE(answers.empty()) << c.what;
        else
        {
            ASSERT_EQ(answers.size(), 1u) << c.what;
            EXPECT_EQ(answers[0], (Bytes{0xC1, 0x05, 0xD2, 0x03, static_cast<uint8_t>(c.expected)})) << c.what;
        }
    }
}

TEST_F(CashShopTest, APackageOfThreeNeedsThreeFreeBoxPlaces)
{
    for (const auto& [count, expected] : {std::pair{43u, 2}, std::pair{42u, 0}})
    {
        sent_.clear();
        const Bytes f = BuyAnswer(1002, 0, 0, count, 0, 250);
        DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
        ASSERT_EQ(Results(0x03).size(), 1u);
        EXPECT_EQ(Results(0x03)[0][4], expected) << count;
    }
}

TEST_F(CashShopTest, ASingleProductCostsItsOwnPrice)
{
    // Product 1103 of package 1002 costs 80; the package costs 250.
    const Bytes f = BuyAnswer(1002, 1103, 0, 0, 0, 100);
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    ASSERT_EQ(Results(0x03).size(), 1u);
    EXPECT_EQ(Results(0x03)[0][4], 0);
}

TEST_F(CashShopTest, ZenAndRuudPricesAreTakenAtOnceAndShown)
{
    Bytes f = BuyAnswer(1003, 0, 0, 0);
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[kBuyer].Money, 50000);
    EXPECT_FALSE(SentTo(kBuyer, 0x22).empty()); // the new zen amount
    f = BuyAnswer(1004, 0, 0, 0);
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[kBuyer].lpUserData->Ruud, 700);
    // Not enough zen left for a second one.
    sent_.clear();
    f = BuyAnswer(1003, 0, 0, 0);
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(Results(0x03).at(0)[4], 1);
    EXPECT_EQ(gObj[kBuyer].Money, 50000);
}

TEST_F(CashShopTest, AnAnswerForAnotherAccountIsDroppedAndLogged)
{
    const Bytes f = BuyAnswer(1001, 0, 1000, 0, 0, 0, "Intruder");
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_TRUE(Results(0x03).empty());
    EXPECT_TRUE(Logged("[DGCashShopItemBuyRecv] Invalid Account"));
}

TEST_F(CashShopTest, ABoxOfTenGiftsShowsPageOneOfTwo)
{
    Bytes f(40 + 9 * 248, 0);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(f.size() >> 8);
    f[2] = static_cast<uint8_t>(f.size() & 0xFF);
    f[3] = 0x18;
    f[4] = 0x03;
    PutLE16(&f[6], kBuyer);
    std::memcpy(&f[8], "Buyer", 5);
    PutLE32(&f[20], 1);
    f[24] = CASHSHOP_BOX_GIFT;
    PutLE32(&f[28], 10);
    PutLE32(&f[32], 9);
    gObj[kBuyer].CashShopListPending = 1;
    DGCashShopItemNumRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[kBuyer].CashShopListPending, 0);
    ASSERT_EQ(Results(0x06).size(), 1u);
    EXPECT_EQ(Results(0x06)[0], (Bytes{0xC1, 12, 0xD2, 0x06, 10, 0, 9, 0, 1, 0, 2, 0}));
    EXPECT_EQ(Results(0x0E).size(), 9u);
    EXPECT_TRUE(Results(0x0D).empty());
}

TEST_F(CashShopTest, TheWindowOpensOnceAndRefusesAnotherOpenWindow)
{
    const Bytes open = {0xC1, 0x05, 0xD2, 0x02, 0x00};
    CGCashShopOpen(open.data(), 5, kBuyer);
    CGCashShopOpen(open.data(), 5, kBuyer);
    const auto answers = Results(0x02);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][4], 1);
    EXPECT_EQ(answers[1][4], 8);
    EXPECT_EQ(gObj[kBuyer].m_IfState.type, CASHSHOP_WINDOW_KIND);
    const Bytes close = {0xC1, 0x05, 0xD2, 0x02, 0x01};
    CGCashShopOpen(close.data(), 5, kBuyer);
    EXPECT_EQ(gObj[kBuyer].m_IfState.use, 0u);
}

TEST_F(CashShopTest, ARepeatedRequestWaitsForTheFirstAnswer)
{
    Bytes buy(23, 0);
    buy[0] = 0xC1;
    buy[1] = 23;
    buy[2] = 0xD2;
    buy[3] = 0x03;
    PutLE32(&buy[4], 1001);
    CGCashShopItemBuy(buy.data(), 23, kBuyer);
    EXPECT_EQ(gObj[kBuyer].CashShopBuyPending, 1);
    // While it is pending, a second purchase is not asked for; its answer alone settles one purchase.
    CGCashShopItemBuy(buy.data(), 23, kBuyer);
    const Bytes f = BuyAnswer(1001, 0, 1000, 0);
    DGCashShopItemBuyRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(Results(0x03).size(), 1u);
    EXPECT_EQ(Logged("[CashShopItemBuy][PackageInfo]") ? 1 : 0, 1);
}
} // namespace

// The balance refresh (18 06) keeps the balances at 32, 36 and 40 for the slot whose account it names; a short
// answer or another account changes nothing, and nothing is shown.
TEST_F(CashShopTest, TheBalanceRefreshKeepsTheBalancesOfItsAccountOnly)
{
    const auto refresh = [](const char* account, size_t size) {
        Bytes f = StorageAnswer(0x06, 44, account);
        PutLE32(&f[20], 9);
        PutLE32(&f[32], 111);
        PutLE32(&f[36], 222);
        PutLE32(&f[40], 333);
        f.resize(size);
        return f;
    };
    const struct
    {
        const char* account;
        size_t size;
        int32_t quellC;
        const char* line;
    } cases[] = {{"Buyer", 40, 0, "[DGCashShopRecievePointRecv] answer of 40 bytes is shorter than its 44"},
                 {"Buyer", 44, 111, nullptr},
                 {"Intruder", 44, 0, "[DGCashShopRecievePointRecv] Invalid Account"}};
    for (const auto& c : cases)
    {
        USER_DATA& u = *gObj[kBuyer].lpUserData;
        u.QuellC = u.QuellP = u.DuziriPoint = 0;
        lines_.clear();
        const Bytes f = refresh(c.account, c.size);
        DGCashShopRecievePointRecv(f.data(), static_cast<int>(f.size()));
        EXPECT_EQ(u.QuellC, c.quellC) << c.account << c.size;
        EXPECT_EQ(u.QuellP, c.quellC * 2) << c.account << c.size;
        EXPECT_EQ(u.DuziriPoint, c.quellC * 3) << c.account << c.size;
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line)) << c.account << c.size;
        }
        EXPECT_TRUE(SentTo(kBuyer, 0xD2).empty());
    }
}

// The once-a-second sweep passes over an inventory it found without an expired item; each way an item can come to
// be expired afterwards makes the next sweep look again and delete it, as a look at every slot does.
TEST_F(CashShopTest, TheSecondSweepFindsEveryItemThatExpiredAfterACleanLook)
{
    itemtest::LoadFixtureItems(dir_);
    constexpr int kPosition = 12 + 3;
    const auto built = [](uint8_t period) {
        CItem item;
        item.m_Durability = 20;
        item.Build(itemtest::kSword, 0, 0, 0, 0, 0, 0, nullptr, 0, period);
        return item;
    };
    const struct
    {
        const char* how;
        void (*expire)(OBJECT_DATA&, const CItem& expired);
    } cases[] = {
        {"marked expired in place", [](OBJECT_DATA& o, const CItem&) { o.pInventory[kPosition].m_Period |= 2; }},
        {"its period byte set", [](OBJECT_DATA& o, const CItem&) { o.pInventory[kPosition].m_Period = 3; }},
        {"written over by an expired copy", [](OBJECT_DATA& o, const CItem& expired) { o.pInventory[kPosition] = expired; }},
        {"the other inventory in use", [](OBJECT_DATA& o, const CItem&) {
             o.pInventory = o.pInventory == o.Inventory1 ? o.Inventory2 : o.Inventory1;
         }},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& o = gObj[kBuyer];
        o.pInventory = o.Inventory1;
        o.Inventory1[kPosition] = built(1); // time-limited, not expired
        o.Inventory2[kPosition] = built(3); // expired, in the inventory not in use
        g_CashShop.RemoveExpiredPeriodItems();
        sent_.clear();
        g_CashShop.RemoveExpiredPeriodItems(); // nothing changed: nothing goes
        EXPECT_TRUE(SentTo(kBuyer, 0x28).empty()) << c.how;

        c.expire(o, built(3));
        g_CashShop.RemoveExpiredPeriodItems();
        EXPECT_FALSE(o.pInventory[kPosition].IsItem()) << c.how;
        EXPECT_EQ(SentTo(kBuyer, 0x28), (std::vector<Bytes>{{0xC1, 0x05, 0x28, kPosition, 1}})) << c.how;
        sent_.clear();
        g_CashShop.RemoveExpiredPeriodItems();
        EXPECT_TRUE(SentTo(kBuyer, 0x28).empty()) << c.how;
        o.Inventory1[kPosition].Clear();
        o.Inventory2[kPosition].Clear();
        o.pInventory = o.Inventory1;
    }
}
