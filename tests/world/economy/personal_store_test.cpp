// Personal shops on the sample items: a seller prices and opens, a buyer lists and buys (the item and the zen
// move once, less the commission), the refusals leave both sides as they were, an offline shop keeps selling,
// the jewel price rules, and a pentagram's errtels, which need a free jewel index of the buyer's.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/economy/offline_trade.h"
#include "world/economy/personal_store.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/client/protocol_core.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_jewel_transfer.h"
#include "world/wire/item_encoding.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace
{
std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

constexpr int kSword = ItemCode(0, 0);
constexpr int kShopPosition = 204;

class PersonalStoreTest : public ClientMessagesTest
{
protected:
    static constexpr int kSeller = kFirstUser;
    static constexpr int kBuyer = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        if (OpenItemScript(SampleData("Items/ItemList.xml")) != 1)
            GTEST_SKIP() << "the sample item list is not found (PROJECT_SOURCE_DIR)";
        gConfigArdo.PersonalStoreMapEnable[0] = 1;
        for (int i : {kSeller, kBuyer})
        {
            OBJECT_DATA& o = Player(i, i == kSeller ? "Seller" : "Buyer", 100 + i - kSeller, 100);
            o.Level = 50;
            o.CloseType = 255;
            std::fill_n(o.pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE);
        }
        gObj[kBuyer].Money = 1000;
        gObj[kSeller].Money = 0;
        CItem sword;
        sword.m_Serial = 0x5151;
        sword.m_Durability = 20;
        sword.Build(kSword, 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
        ASSERT_EQ(gObjInventoryInsertItemAt(kSeller, sword, kShopPosition, false), kShopPosition);
        sent_.clear();
    }
    void TearDown() override
    {
        gConfigArdo.PersonalStoreMapEnable[0] = 0;
        ClientMessagesTest::TearDown();
    }
    static void Call(void (*handler)(const uint8_t*, int, int), const Bytes& frame, int index)
    {
        handler(frame.data(), static_cast<int>(frame.size()), index);
    }
    void SetPrice(int32_t zen, uint16_t bless = 0)
    {
        Bytes body(11, 0);
        body[0] = kShopPosition;
        PutLE32(&body[1], static_cast<uint32_t>(zen));
        PutLE16(&body[5], bless);
        Call(CPersonalStore::SetItemPriceRecv, C1(0x3F, 0x01, body), kSeller);
    }
    void Open()
    {
        Bytes title(PSHOP_TITLE_LENGTH, 0);
        std::memcpy(title.data(), "Blades", 6);
        Call(CPersonalStore::OpenShopRecv, C1(0x3F, 0x02, title), kSeller);
    }
    // The purchase request as the buyer's list showed the item.
    Bytes BuyRequest(int position, int32_t zen, const char* name = "Seller", uint16_t bless = 0,
                     int code = kSword) const
    {
        Bytes body(28, 0);
        PutBE16(&body[0], kSeller);
        std::strncpy(reinterpret_cast<char*>(&body[2]), name, 10);
        body[12] = static_cast<uint8_t>(position);
        PutLE32(&body[14], static_cast<uint32_t>(code));
        PutLE32(&body[18], static_cast<uint32_t>(zen));
        PutLE16(&body[22], bless);
        return C1(0x3F, 0x06, body);
    }
    uint8_t BuyResult() const
    {
        const auto answers = SentTo(kBuyer, 0x3F, 0x06);
        return answers.empty() ? 0 : answers.back()[4];
    }
};

TEST_F(PersonalStoreTest, APricedItemChangesHandsOnceAndTheSoldOutShopCloses)
{
    SetPrice(150);
    EXPECT_EQ(SentTo(kSeller, 0x3F, 0x01).back(), (Bytes{0xC1, 0x06, 0x3F, 0x01, 1, kShopPosition}));
    Open();
    EXPECT_EQ(SentTo(kSeller, 0x3F, 0x02).back(), (Bytes{0xC1, 0x05, 0x3F, 0x02, 1}));
    ASSERT_EQ(gObj[kSeller].PersonalShopOpen, 1);

    Call(CPersonalStore::BuyListRecv, C1(0x3F, 0x05, {0, kSeller}), kBuyer);
    const auto lists = SentTo(kBuyer, 0x3F, 0x05);
    ASSERT_EQ(lists.size(), 1u);
    const Bytes& list = lists[0];
    ASSERT_EQ(list.size(), 55u + 28u);
    EXPECT_EQ(list[5], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[18]), 6), "Blades");
    EXPECT_EQ(list[54], 1);
    EXPECT_EQ(list[55], kShopPosition);
    EXPECT_EQ(GetLE32(&list[55 + 16]), 150u);

    Call(CPersonalStore::BuyItemRecv, BuyRequest(kShopPosition, 150), kBuyer);
    ASSERT_EQ(BuyResult(), PSHOP_BUY_DONE);
    const Bytes answer = SentTo(kBuyer, 0x3F, 0x06).back();
    const int placed = answer[19];
    EXPECT_EQ(gObj[kBuyer].pInventory[placed].m_Serial, 0x5151u);
    EXPECT_FALSE(gObj[kSeller].pInventory[kShopPosition].IsItem());
    EXPECT_EQ(gObj[kBuyer].Money, 1000 - 150);
    EXPECT_EQ(gObj[kSeller].Money, 148); // 150 less 2 (1 % rounded half up)
    EXPECT_EQ(gObj[kSeller].PersonalShopOpen, 0);
    EXPECT_TRUE(Logged("[PShop] [Seller][Seller] Sold All Items - Auto Closing PShop"));

    // A second request for the same position finds the shop closed; nothing moves again.
    Call(CPersonalStore::BuyItemRecv, BuyRequest(kShopPosition, 150), kBuyer);
    EXPECT_EQ(BuyResult(), PSHOP_BUY_NOT_OPEN);
    EXPECT_EQ(gObj[kBuyer].Money, 850);
    EXPECT_EQ(gObj[kSeller].Money, 148);
}

TEST_F(PersonalStoreTest, RefusedPurchasesLeaveBothSidesAsTheyWere)
{
    struct Case
    {
        const char* what;
        int position;
        int32_t zen;
        const char* name;
        int32_t buyerMoney;
        bool busy;
        uint8_t result;
        int moving = -1; // the side whose character was saved for its server move
    };
    const Case cases[] = {
        {"the price changed since the list", kShopPosition, 140, "Seller", 1000, false, PSHOP_BUY_CHANGED},
        {"another purchase is running", kShopPosition, 150, "Seller", 1000, true, PSHOP_BUY_BUSY},
        {"outside the shop band", 236, 150, "Seller", 1000, false, PSHOP_BUY_POSITION},
        {"not enough zen", kShopPosition, 150, "Seller", 149, false, PSHOP_BUY_NO_ZEN},
        {"another seller's name", kShopPosition, 150, "Other", 1000, false, PSHOP_BUY_NO_PRICE},
        {"the seller in a server move", kShopPosition, 150, "Seller", 1000, false, PSHOP_BUY_UNUSABLE, kSeller},
        {"the buyer in a server move", kShopPosition, 150, "Seller", 1000, false, PSHOP_BUY_UNUSABLE, kBuyer},
    };
    SetPrice(150);
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        gObj[kBuyer].Money = c.buyerMoney;
        gObj[kSeller].PersonalShopTransaction = c.busy ? 1 : 0;
        for (int side : {kSeller, kBuyer})
            gObj[side].MapServerMoveSaved = side == c.moving ? 1 : 0;
        Call(CPersonalStore::BuyItemRecv, BuyRequest(c.position, c.zen, c.name), kBuyer);
        EXPECT_EQ(BuyResult(), c.result);
        EXPECT_TRUE(gObj[kSeller].pInventory[kShopPosition].IsItem());
        EXPECT_EQ(gObj[kBuyer].Money, c.buyerMoney);
        EXPECT_EQ(gObj[kSeller].Money, 0);
        // The busy flag is the running purchase's own: a refused request leaves it as it found it.
        EXPECT_EQ(gObj[kSeller].PersonalShopTransaction, c.busy ? 1 : 0);
    }
}

TEST_F(PersonalStoreTest, AnOfflineShopStaysInTheWorldAndKeepsSelling)
{
    TempDir dir;
    OfflineTrade::LoadOffTradeFile(
        dir.Write("OffTrade.xml", "<OffTrade Enable=\"1\" MaxTime=\"0\"><MapFilter><map number=\"-1\" />"
                                  "</MapFilter></OffTrade>"));
    SetPrice(150);
    EXPECT_FALSE(OfflineTrade::OffTradeCommand(&gObj[kSeller], "zen")) << "a closed shop cannot go offline";
    Open();
    ASSERT_TRUE(OfflineTrade::OffTradeCommand(&gObj[kSeller], "zen"));
    EXPECT_EQ(gObj[kSeller].OffTrade, 1);
    EXPECT_EQ(gObj[kSeller].Connected, PLAYER_PLAYING);
    EXPECT_EQ(gObj[kSeller].PersonalShopOpen, 1);
    EXPECT_TRUE(Logged("[Seller] [Seller] Has been disconnected, Offline Trade Shop created"));

    Call(CPersonalStore::BuyItemRecv, BuyRequest(kShopPosition, 150), kBuyer);
    EXPECT_EQ(BuyResult(), PSHOP_BUY_DONE);
    EXPECT_EQ(gObj[kBuyer].Money, 850);
    // Sold out and never paid in jewels: the offline character leaves the world.
    EXPECT_TRUE(Logged("[Off-Trade - PShop] [Seller][Seller] Sold All Items - Auto Closing PShop"));
    EXPECT_NE(gObj[kSeller].Connected, PLAYER_PLAYING);
}

TEST_F(PersonalStoreTest, OfflineTradeMapsAndCommandWords)
{
    TempDir dir;
    OfflineTrade::LoadOffTradeFile(dir.Write(
        "OffTrade.xml", "<OffTrade Enable=\"1\"><MapFilter><map number=\"2\" /><map number=\"0\" SafeZone=\"1\" />"
                        "</MapFilter></OffTrade>"));
    Open();
    EXPECT_FALSE(OfflineTrade::OffTradeCommand(&gObj[kSeller], "ZEN")) << "the words are lower case";
    EXPECT_FALSE(OfflineTrade::CheckOffTradeMap(&gObj[kSeller])) << "map 0 asks for a safe-zone cell";
    EXPECT_FALSE(SentTo(kSeller, 0x0D).empty());
    gObj[kSeller].MapNumber = 3;
    sent_.clear();
    EXPECT_FALSE(OfflineTrade::CheckOffTradeMap(&gObj[kSeller])) << "an unlisted map is refused silently";
    EXPECT_TRUE(SentTo(kSeller, 0x0D).empty());
    EXPECT_EQ(gObj[kSeller].OffTrade, 0);
}
TEST_F(PersonalStoreTest, AJewelPriceTakesAnExactSetOfBundlesAndPaysTheSellerLessTheCommission)
{
    constexpr int kBlessBundle = ItemCode(12, 30);
    constexpr int kBless = ItemCode(14, 13);
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> held; // (code, level) from bag position 12 on
        uint8_t result;
        std::vector<int> taken;
    };
    const Case cases[] = {
        {"worth 35, no exact set", {{kBlessBundle, 2}, {kBless, 0}, {kBless, 0}, {kBless, 0}, {kBless, 0},
                                    {kBless, 0}}, PSHOP_BUY_NO_BLESS, {}},
        {"worth 60, no exact set", {{kBlessBundle, 2}, {kBlessBundle, 2}}, 14, {}},
        // The sale is last: it sells the shop's only item.
        // 30 + 10 cannot be made without a ten: the plan drops the 30 and pays with the two twenties.
        {"two twenties pay 40", {{kBlessBundle, 2}, {kBlessBundle, 1}, {kBlessBundle, 1}}, PSHOP_BUY_DONE, {13, 14}},
    };
    SetPrice(0, 40);
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        gObj[kSeller].OffTradeJewelDeliveries = 0;
        for (int p = 12; p < 20; ++p)
            gObjInventoryDeleteItem(kBuyer, p);
        int position = 12;
        for (const auto& [code, level] : c.held)
        {
            CItem jewel;
            jewel.m_Level = static_cast<int16_t>(level);
            jewel.m_Serial = 0x700 + position;
            jewel.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
            ASSERT_EQ(gObjInventoryInsertItemAt(kBuyer, jewel, position, false), position);
            ++position;
        }
        Call(CPersonalStore::BuyItemRecv, BuyRequest(kShopPosition, 0, "Seller", 40), kBuyer);
        ASSERT_EQ(BuyResult(), c.result);
        for (int p = 12; p < position; ++p)
            EXPECT_EQ(gObj[kBuyer].pInventory[p].IsItem(),
                      std::find(c.taken.begin(), c.taken.end(), p) == c.taken.end()) << p;
        // 40 less a commission of 1: one bundle of 30 and nine singles.
        EXPECT_EQ(gObj[kSeller].OffTradeJewelDeliveries, c.result == PSHOP_BUY_DONE ? 10 : 0);
        EXPECT_EQ(gObj[kSeller].pInventory[kShopPosition].IsItem(), c.result != PSHOP_BUY_DONE);
    }
}

// A jewel count is 16 bits on the wire: a price request above what the item can hold is refused, and a count an
// item holds is never read as a negative one (which would ask nothing of the buyer).
TEST_F(PersonalStoreTest, AJewelPriceAboveWhatAPurchaseCanTakeIsRefusedAndNeverReadNegative)
{
    struct Case
    {
        uint16_t bless;
        uint8_t result;
        int16_t kept; // the item's bless count afterwards
    };
    const Case cases[] = {{32767, 1, 32767}, {32768, 4, 32767}, {40000, 4, 32767}, {65535, 4, 32767}, {40, 1, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bless);
        sent_.clear();
        SetPrice(10, c.bless);
        EXPECT_EQ(SentTo(kSeller, 0x3F, 0x01).back(), (Bytes{0xC1, 0x06, 0x3F, 0x01, c.result, kShopPosition}));
        EXPECT_EQ(gObj[kSeller].pInventory[kShopPosition].m_ShopJewelPrice[0], c.kept);
    }
    EXPECT_TRUE(Logged("[PShop] [Seller][Seller] ERROR : Personal Shop Jewel Price Above 32767 : BlessJewelPrice : "
                       "40000, SoulJewelPrice : 0, ChaosJewelPrice : 0"));

    // A count stored before the limit (40000 kept in 16 bits) still asks for 40000 jewels: four are not enough.
    Open();
    gObj[kSeller].pInventory[kShopPosition].m_ShopJewelPrice[0] = static_cast<int16_t>(40000);
    for (int p = 12; p < 16; ++p)
    {
        CItem jewel;
        jewel.m_Serial = 0x800 + p;
        jewel.Build(ItemCode(14, 13), 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
        ASSERT_EQ(gObjInventoryInsertItemAt(kBuyer, jewel, p, false), p);
    }
    Call(CPersonalStore::BuyItemRecv, BuyRequest(kShopPosition, 10, "Seller", 40000), kBuyer);
    EXPECT_EQ(BuyResult(), PSHOP_BUY_NO_BLESS);
    EXPECT_TRUE(gObj[kSeller].pInventory[kShopPosition].IsItem());
    EXPECT_EQ(gObj[kBuyer].Money, 1000);
    for (int p = 12; p < 16; ++p)
        EXPECT_TRUE(gObj[kBuyer].pInventory[p].IsItem()) << p;
}

// A shop band holds 32 items, so the stored prices of a full band come as 32 entries: each is taken, and the
// prices count as loaded (stored over by the next opening).
TEST_F(PersonalStoreTest, TheStoredPricesOfAFullShopBandAreAllTaken)
{
    constexpr int kBand = INVENTORY_SHOP_END - INVENTORY_SHOP_START;
    ASSERT_EQ(kBand, 32);
    Bytes answer(16 + 32 * kBand, 0);
    answer[0] = 0xC2;
    PutBE16(&answer[1], static_cast<int>(answer.size()));
    answer[3] = 0xE9;
    answer[4] = kBand;
    PutLE32(&answer[8], kSeller);
    for (int i = 0; i < kBand; ++i)
    {
        const int position = INVENTORY_SHOP_START + i;
        CItem& item = gObj[kSeller].pInventory[position];
        item.m_Code = kSword;
        item.m_Serial = static_cast<uint64_t>(0x6000 + i);
        uint8_t* entry = &answer[static_cast<size_t>(16 + 32 * i)];
        PutLE32(entry, static_cast<uint32_t>(position));
        PutLE32(entry + 8, static_cast<uint32_t>(0x6000 + i));
        PutLE32(entry + 16, static_cast<uint32_t>(100 + i));
    }
    CPersonalStore::DGStoredPricesRecv(answer.data(), static_cast<int>(answer.size()));
    for (int i = 0; i < kBand; ++i)
        EXPECT_EQ(gObj[kSeller].pInventory[INVENTORY_SHOP_START + i].m_ShopPrice, 100 + i) << i;
    EXPECT_EQ(gObj[kSeller].PersonalShopPricesLoaded, 1);
    const auto lists = SentTo(kSeller, 0xEC, 0x32);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0][7], kBand) << "the owner's price list";
}
} // namespace

namespace
{
// A pentagram whose socket holds an errtel is sold only to a buyer with a free jewel index in his inventory
// table (and one whose table storage has read): else answer 8, the two lines, and both sides as they were.
TEST_F(PersonalStoreTest, APentagramWithAnErrtelNeedsAFreeJewelIndexOfTheBuyer)
{
    constexpr int kPentagram = ItemCode(12, 200);
    constexpr uint8_t kErrtelIndex = 7;
    const uint8_t ranks[10] = {1, 0, 255, 255, 255, 255, 255, 255, 255, 255};
    const struct
    {
        const char* name;
        int buyerRecords; // jewel indexes 0.. the buyer holds
        bool unread;      // the storage could not read the buyer's inventory table
        uint8_t result;
    } cases[] = {
        {"every index of the buyer's table taken", PENTAGRAM_LAST_JEWEL_INDEX + 1, false, PSHOP_BUY_NO_ROOM},
        {"the buyer's table not read", 0, true, PSHOP_BUY_NO_ROOM},
        {"the last index free", PENTAGRAM_LAST_JEWEL_INDEX, false, PSHOP_BUY_DONE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        lines_.clear();
        gPentagramSystem.ClearUnreadForTest();
        ASSERT_TRUE(gObjInventoryDeleteItem(kSeller, kShopPosition));
        const uint8_t sockets[5] = {kErrtelIndex, 254, 254, 255, 255};
        CItem pentagram;
        pentagram.m_Serial = 0x6262;
        pentagram.m_Durability = 3; // the trades left
        pentagram.Build(kPentagram, 0, 0, 0, 0, 0, 0, sockets, 0x11, 0);
        ASSERT_EQ(gObjInventoryInsertItemAt(kSeller, pentagram, kShopPosition, false), kShopPosition);
        gPentagramSystem.AddPentagramJewelInfo(kSeller, PENTAGRAM_INVENTORY_TABLE, kErrtelIndex, 12, 221, 1, 0, ranks);
        for (int i = 0; i < c.buyerRecords; ++i)
            gPentagramSystem.AddPentagramJewelInfo(kBuyer, PENTAGRAM_INVENTORY_TABLE, i, 12, 221, 2, 0, ranks);
        if (c.unread)
        {
            const uint8_t answer[13] = {0xC2, 0x00, 13, 0xE0, 0xFF, kBuyer, 0, 0, 0, 0, 0, 0, 0};
            gPentagramSystem.DGAnsPentagramJewelInfo(answer, sizeof answer);
        }
        SetPrice(150);
        Open();
        sent_.clear();
        const Bytes request = BuyRequest(kShopPosition, 150, "Seller", 0, kPentagram);
        ProtocolCore(0x3F, request.data(), static_cast<int>(request.size()), kBuyer, 0);
        EXPECT_EQ(BuyResult(), c.result);
        EXPECT_EQ(Logged("[ gTransPentagramJewelInfo ] PentagramJewelIndex Area Not Exist!!"),
                  c.result != PSHOP_BUY_DONE && !c.unread);
        EXPECT_EQ(Logged("[PentagramJewel] [Buyer][Buyer] jewel list 0 is not read: no new jewel in it"), c.unread);
        if (c.result == PSHOP_BUY_DONE)
        {
            const CItem& bought = gObj[kBuyer].pInventory[SentTo(kBuyer, 0x3F, 0x06).back()[19]];
            EXPECT_EQ(bought.m_Code, kPentagram);
            EXPECT_EQ(bought.m_Socket[0], PENTAGRAM_LAST_JEWEL_INDEX) << "the errtel under the buyer's free index";
            EXPECT_EQ(bought.m_Durability, 2.0f) << "one trade spent";
        }
        else
        {
            EXPECT_EQ(SentTo(kBuyer, 0x3F, 0x06).back(), (Bytes{0xC1, 0x14, 0x3F, 0x06, PSHOP_BUY_NO_ROOM, 0, kSeller, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_TRUE(Logged("[PShop][Buyer][Buyer] PentagramJewel Free DB Not Exist!!"));
            EXPECT_EQ(gObj[kSeller].pInventory[kShopPosition].m_Code, kPentagram);
            EXPECT_EQ(gObj[kSeller].pInventory[kShopPosition].m_Durability, 3.0f) << "the trade count given back";
            EXPECT_EQ(gObj[kBuyer].Money, 1000);
        }
        TearDown();
    }
    gPentagramSystem.ClearUnreadForTest();
    SetUp();
}
} // namespace
