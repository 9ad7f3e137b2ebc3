// The NPC shop road on the sample items and the sample town merchant: a talk opens the shop window with its
// list and tax, a purchase takes the price and places the item, a sale pays for it, a repair takes its price and
// restores the durability; and the repair price by value, wear and the special cases. A purchase after talking to
// the wandering merchant gambles, wherever in the table its NPC stands.
#include "tests/world/protocol/client_messages_fixture.h"
#include "tests/world/storage_link_ready.h"

#include "world/events/world/moss_merchant.h"
#include "world/economy/shop.h"
#include "world/handlers/client/protocol_core.h"
#include "world/economy/pexi_system.h"
#include "world/economy/shop_mng.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/client/npc_shop.h"
#include "world/handlers/client/protocol_core.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/wire/item_create.h"
#include "world/wire/client/wire_bytes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace
{
std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

constexpr int kNpc = 0;
constexpr int kKeeperClass = 251;
constexpr int kShortSword = ItemCode(0, 0);

class NpcShopTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        if (OpenItemScript(SampleData("Items/ItemList.xml")) != 1)
            GTEST_SKIP() << "the sample item list is not found (PROJECT_SOURCE_DIR)";
        // The shop list reads its goods from ..\Data\Shops\Shop\ beside the working folder.
        TempDir root;
        std::filesystem::create_directories(root.Path() / "work");
        // The sample's goods without their serial flags: a purchase is placed at once, with no storage service.
        std::ifstream goods(SampleData("Shops/Shop/TownMerchant.xml"));
        std::string text{std::istreambuf_iterator<char>(goods), std::istreambuf_iterator<char>()};
        for (size_t at = text.find("Serial=\"1\""); at != std::string::npos; at = text.find("Serial=\"1\"", at))
            text.replace(at, 10, "Serial=\"0\"");
        root.Write("Data/Shops/Shop/TownMerchant.xml", text);
        const std::string list = root.Write(
            "Data/Shops/ShopList.xml",
            "<ShopList><Shop NPCIndex=\"251\" MapNumber=\"0\" PosX=\"136\" PosY=\"149\" Dir=\"3\" GMShop=\"0\" "
            "VipType=\"0\" BattleCore=\"0\" FileName=\"TownMerchant.xml\" /></ShopList>");
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(root.Path() / "work");
        g_ShopMng.LoadShopList(list);
        std::filesystem::current_path(previous);
        ASSERT_EQ(g_ShopMng.Shops().size(), 1u);

        OBJECT_DATA& npc = Monster(kNpc, 136, 149);
        npc.Type = OBJ_NPC;
        npc.Class = kKeeperClass;
        npc.SpecialKind = 1;
        OBJECT_DATA& u = Player(kFirstUser, "Buyer", 136, 151);
        u.Money = 100000;
        std::fill_n(u.pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE); // an empty bag, as a character load leaves it
        u.CloseType = 255;
        sent_.clear();
    }

    void Send(void (*handler)(const uint8_t*, int, int), const Bytes& frame)
    {
        Advance(400); // past the request gate
        handler(frame.data(), static_cast<int>(frame.size()), kFirstUser);
    }
    int ShopPositionOf(int code) const
    {
        const CShop& shop = *g_ShopMng.Shops()[0].Shop;
        for (int p = 0; p < SHOP_POSITIONS; ++p)
            if (shop.Items[p].IsItem() && shop.Items[p].m_Code == code)
                return p;
        return -1;
    }
    static Bytes Money(uint8_t head, uint8_t third, uint32_t money)
    {
        Bytes f = {0xC1, 0x08, head, third, 0, 0, 0, 0};
        PutLE32(&f[4], money);
        return f;
    }
    OBJECT_DATA& User() { return gObj[kFirstUser]; }
};
} // namespace

TEST_F(NpcShopTest, TalkBuySellAndRepairAtTheTownMerchant)
{
    Send(CGTalkRequestRecv, C1(0x30, -1, {0x00, kNpc}));
    EXPECT_EQ(SentTo(kFirstUser, 0x30), std::vector<Bytes>{Bytes({0xC3, 0x0B, 0x30, 0, 0, 0, 0, 0, 0, 0, 0})});
    const auto lists = SentTo(kFirstUser, 0x31);
    ASSERT_EQ(lists.size(), 1u);
    const CShop& shop = *g_ShopMng.Shops()[0].Shop;
    EXPECT_EQ(lists[0][5], shop.ItemCount);
    EXPECT_EQ(lists[0].size(), 6u + static_cast<size_t>(shop.ListLength));
    EXPECT_EQ(SentTo(kFirstUser, 0xB2, 0x1A), std::vector<Bytes>{Bytes({0xC1, 0x06, 0xB2, 0x1A, 2, 0})});

    // The purchase: the price leaves the money and the sword takes a bag position.
    const int shopPosition = ShopPositionOf(kShortSword);
    ASSERT_GE(shopPosition, 0);
    const auto price = static_cast<int32_t>(shop.Items[shopPosition].m_BuyPrice);
    ASSERT_GT(price, 0);
    sent_.clear();
    Send(CGBuyRequestRecv, C1(0x32, -1, {static_cast<uint8_t>(shopPosition)}));
    const auto bought = SentTo(kFirstUser, 0x32);
    ASSERT_EQ(bought.size(), 1u);
    const int position = bought[0][3];
    ASSERT_GE(position, 12);
    ASSERT_LE(position, 203);
    EXPECT_EQ(User().pInventory[position].m_Code, kShortSword);
    EXPECT_EQ(User().Money, 100000 - price);

    // The repair of a worn sword: its price leaves the money and the durability is whole again.
    CItem& sword = User().pInventory[position];
    sword.m_Durability = sword.m_MaxDurability / 2;
    const int repair = GetItemRepairPrice(sword, 0);
    ASSERT_GT(repair, 0);
    const int32_t beforeRepair = User().Money;
    sent_.clear();
    Send(CGItemRepairRecv, C1(0x34, -1, {static_cast<uint8_t>(position), 0}));
    EXPECT_EQ(User().Money, beforeRepair - repair);
    EXPECT_EQ(sword.m_Durability, static_cast<float>(static_cast<int>(sword.m_MaxDurability)));
    EXPECT_EQ(SentTo(kFirstUser, 0x2A),
              std::vector<Bytes>{Bytes({0xC1, 0x06, 0x2A, static_cast<uint8_t>(position),
                                        static_cast<uint8_t>(sword.m_Durability), 0})});
    EXPECT_EQ(SentTo(kFirstUser, 0x34), std::vector<Bytes>{Money(0x34, 0, static_cast<uint32_t>(User().Money))});

    // The sale: the sell price comes back and the position is free (a serial-0 item is not taken back while
    // the serial check is on; this one carries a serial as a serial shop gives it).
    sword.m_Serial = 0x4444;
    const auto sellPrice = static_cast<int32_t>(sword.m_SellPrice);
    const int32_t beforeSale = User().Money;
    sent_.clear();
    Send(CGSellRequestRecv, C1(0x33, -1, {static_cast<uint8_t>(position)}));
    EXPECT_EQ(User().Money, beforeSale + sellPrice);
    EXPECT_EQ(SentTo(kFirstUser, 0x33), std::vector<Bytes>{Money(0x33, 1, static_cast<uint32_t>(User().Money))});
    EXPECT_FALSE(User().pInventory[position].IsItem());
}

TEST_F(NpcShopTest, APurchaseTheMoneyCannotPayIsRefusedAndTakesNothing)
{
    Send(CGTalkRequestRecv, C1(0x30, -1, {0x00, kNpc}));
    const int shopPosition = ShopPositionOf(kShortSword);
    ASSERT_GE(shopPosition, 0);
    User().Money = static_cast<int32_t>(g_ShopMng.Shops()[0].Shop->Items[shopPosition].m_BuyPrice) - 1;
    const int32_t money = User().Money;
    sent_.clear();
    Send(CGBuyRequestRecv, C1(0x32, -1, {static_cast<uint8_t>(shopPosition)}));
    const auto answers = SentTo(kFirstUser, 0x32);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][3], 0xFF);
    EXPECT_EQ(User().Money, money);
}

// A potion is priced by its item value (the Money 10 of the small healing draught): 10 x 10 x 10 / 12 = 83, in
// whole tens per piece: 80 zen, and the money message shows what is left.
TEST_F(NpcShopTest, APotionCostsWhatItsValueSays)
{
    Send(CGTalkRequestRecv, C1(0x30, -1, {0x00, kNpc}));
    const int shopPosition = ShopPositionOf(ItemCode(14, 1));
    ASSERT_GE(shopPosition, 0);
    sent_.clear();
    Send(CGBuyRequestRecv, C1(0x32, -1, {static_cast<uint8_t>(shopPosition)}));
    ASSERT_EQ(SentTo(kFirstUser, 0x32).size(), 1u);
    EXPECT_EQ(User().Money, 100000 - 80);
    const Bytes money = {0xC3, 0x12, 0x22, 0xFE, 0, 0, 0x00, 0x01, 0x86, 0x50, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SentTo(kFirstUser, 0x22), std::vector<Bytes>{money}) << "99920, high byte first";
}

TEST_F(NpcShopTest, ATalkSixCellsAwayIsIgnored)
{
    User().X = User().TX = 142;
    Send(CGTalkRequestRecv, C1(0x30, -1, {0x00, kNpc}));
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(User().TargetNpcNumber, -1);
}

TEST_F(NpcShopTest, TheRepairPriceFollowsTheRoundedValueAndTheWear)
{
    // value = buy price / 3, rounded to tens from 100 and to hundreds from 1000; then
    // 3 * sqrt(v) * sqrt(sqrt(v)) * worn share + 1, x 1.4 when broken, + 5 % by oneself, rounded the same way.
    const struct
    {
        const char* name;
        uint64_t buyPrice;
        float durability;
        int self;
        int price;
    } cases[] = {
        {"value 95 stays 95, broken", 285, 0.0f, 0, 120},
        {"value 1234 counts as 1200", 3702, 10.0f, 0, 300},
        {"value 95, half worn, by oneself", 285, 10.0f, 1, 48},
        {"value 95, nearly whole", 285, 19.0f, 0, 5},
        {"whole: nothing to pay", 285, 20.0f, 0, 0},
    };
    for (const auto& c : cases)
    {
        CItem item;
        item.m_Durability = 20.0f;
        item.Build(kShortSword, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        item.m_MaxDurability = 20.0f;
        item.m_Durability = c.durability;
        item.m_BuyPrice = c.buyPrice;
        EXPECT_EQ(GetItemRepairPrice(item, c.self), c.price) << c.name;
    }
    CItem ring;
    ring.Build(ItemCode(13, 10), 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    EXPECT_EQ(GetItemRepairPrice(ring, 0), 0) << "the ring of change is free";
    CItem sword;
    sword.Build(kShortSword, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    sword.m_Durability = 1.0f;
    sword.m_MaxDurability = 0.0f;
    EXPECT_EQ(GetItemRepairPrice(sword, 0), -1) << "no maximum: not repairable";
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    EXPECT_EQ(GetItemRepairPrice(sword, 0), 1) << "the battlefield world charges 1";
    gConfigread.ServerType = 0;
}

// A code the item list lacks has no size: such rows are left out, one log line each, however many there are
// (each once took no cell and wrote one more 13-byte entry past the 120 of the prebuilt list).
TEST_F(NpcShopTest, ShopRowsOfAnItemWithoutSizeAreLeftOutAndTheListKeepsItsBounds)
{
    const int unknown = ItemCode(15, 400);
    ASSERT_EQ(ItemAttribute[unknown].Width, 0);
    std::string rows;
    for (int n = 0; n < 130; ++n)
        rows += "<Item Cat=\"15\" Index=\"400\" />";
    rows += "<Item Cat=\"0\" Index=\"0\" Level=\"0\" />";
    TempDir dir;
    const auto shop = std::make_unique<CShop>();
    shop->LoadItemFile(dir.Write("Goods.xml", "<Shop>" + rows + "</Shop>"));
    EXPECT_EQ(shop->ItemCount, 1);
    EXPECT_EQ(shop->ListLength, SHOP_LIST_ENTRY);
    EXPECT_EQ(shop->ListBuffer[0], 0); // the sword at the first position
    EXPECT_EQ(shop->Items[0].m_Code, kShortSword);
    EXPECT_EQ(LoggedCount("Shop item 15 400 has no size in the item list (0x0): left out"), 130);
    EXPECT_EQ(LoggedCount("error-L3"), 0) << "the line that says why is the only one";
}

// ---- the wandering merchant's gamble ------------------------------------------------------------------------

namespace
{
// The town merchant in slot 492 of a larger table and the wandering merchant (class 492) in another slot, with
// its gamble open: the purchase road is chosen by the class of the NPC the talk named.
class GambleRoadTest : public NpcShopTest
{
protected:
    static constexpr int kSlot492 = 492;
    static constexpr int kMerchant = 7;
    static constexpr int kBuyer = 495; // the first user slot of the larger table
    static constexpr int kPrice = 1000;

    void SetUp() override
    {
        NpcShopTest::SetUp();
        if (IsSkipped())
            return;
        FreeSmallObjectTable();
        AllocateSmallObjectTable(kSlot492 + 1, 2, 4);
        for (const auto& [index, cls] : {std::pair{kSlot492, kKeeperClass}, std::pair{kMerchant, 492}})
        {
            OBJECT_DATA& npc = Monster(index, 136, 149);
            npc.Type = OBJ_NPC;
            npc.Class = static_cast<uint16_t>(cls);
            npc.SpecialKind = cls == kKeeperClass ? 1 : 0;
        }
        OBJECT_DATA& u = Player(kBuyer, "Buyer", 136, 151);
        u.Money = 100000;
        u.CloseType = 255;
        std::fill_n(u.pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE);
        g_MossMerchant = CMossMerchant();
        TempDir files;
        g_MossMerchant.LoadItemData(files.Write(
            "MossMerchantItem.xml", R"(<MossMerchant><Item><Info Cat="0" Index="0" Group="0" MinLvl="0" MaxLvl="0" )"
                                    R"(Dur="20" GambleRate="1" /></Item></MossMerchant>)"));
        g_MossMerchant.PriceItem = kPrice;
        g_MossMerchant.State = 2;
        SetItemCreateObserverForTest([this](const ItemSerialRequest& r) { created_.push_back(r); });
        sent_.clear();
    }
    void TearDown() override
    {
        SetItemCreateObserverForTest({});
        g_MossMerchant = CMossMerchant();
        NpcShopTest::TearDown();
    }
    // The frame through the dispatcher, as the engine hands over an enciphered one.
    void Dispatch(const Bytes& frame)
    {
        Advance(400);
        ProtocolCore(frame[2], frame.data(), static_cast<int>(frame.size()) - 2, kBuyer, 1);
    }
    void TalkTo(int npc)
    {
        Dispatch(C1(0x30, -1, {static_cast<uint8_t>(npc >> 8), static_cast<uint8_t>(npc & 0xFF)}));
    }
    OBJECT_DATA& Buyer() { return gObj[kBuyer]; }
    static Bytes MoneyFrame(uint32_t money)
    {
        Bytes f = {0xC3, 0x12, 0x22, 0xFE};
        f.resize(18, 0);
        PutBE32(&f[6], money);
        return f;
    }

    std::vector<ItemSerialRequest> created_;
};
} // namespace

TEST_F(GambleRoadTest, TheMerchantsTalkThenAPurchaseGamblesAndTakesThePrice)
{
    const StorageLinkReadyForTest storage;
    TalkTo(kMerchant);
    EXPECT_EQ(SentTo(kBuyer, 0x30), std::vector<Bytes>{Bytes({0xC3, 0x06, 0x30, 0x00, 0x27, 0x00})});
    ASSERT_EQ(SentTo(kBuyer, 0x31).size(), 1u);
    EXPECT_EQ(Buyer().TargetNpcNumber, kMerchant) << "the talk target is the merchant's object index";
    sent_.clear();
    Dispatch(C1(0x32, -1, {0}));
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_EQ(created_[0].destination, ITEM_CREATE_INVENTORY);
    EXPECT_EQ(created_[0].item.itemCode, kShortSword);
    EXPECT_EQ(created_[0].item.objectIndex, static_cast<uint32_t>(kBuyer));
    EXPECT_EQ(Buyer().Money, 100000 - kPrice);
    EXPECT_EQ(SentTo(kBuyer, 0x22), std::vector<Bytes>{MoneyFrame(100000 - kPrice)});
    Bytes answer = {0xC1, 0x10, 0x32, 0xFF};
    answer.resize(16, 0);
    EXPECT_EQ(SentTo(kBuyer, 0x32), std::vector<Bytes>{answer});

    // The storage service's echo with the serial puts the gamble's item into the bag and shows it.
    ItemSerialAnswer echo{};
    echo.h.set(ITEM_SERIAL_HEAD, sizeof(echo));
    echo.destination = created_[0].destination;
    echo.serial = 0x7001;
    echo.item = created_[0].item;
    sent_.clear();
    ItemSerialCreateRecv(reinterpret_cast<const uint8_t*>(&echo), static_cast<int>(sizeof(echo)));
    const auto shown = SentTo(kBuyer, 0xF3, 0x14);
    ASSERT_EQ(shown.size(), 1u);
    const int position = shown[0][4];
    EXPECT_EQ(Buyer().pInventory[position].m_Serial, 0x7001u);
    EXPECT_EQ(Buyer().pInventory[position].m_Code, kShortSword);
}

TEST_F(GambleRoadTest, AShopNpcInSlot492SellsItsGoodsAndNeverGambles)
{
    const StorageLinkReadyForTest storage;
    TalkTo(kSlot492);
    ASSERT_EQ(Buyer().TargetNpcNumber, kSlot492);
    const int shopPosition = ShopPositionOf(kShortSword);
    ASSERT_GE(shopPosition, 0);
    const auto price = static_cast<int32_t>(g_ShopMng.Shops()[0].Shop->Items[shopPosition].m_BuyPrice);
    sent_.clear();
    Dispatch(C1(0x32, -1, {static_cast<uint8_t>(shopPosition)}));
    EXPECT_TRUE(created_.empty()) << "no gamble";
    const auto bought = SentTo(kBuyer, 0x32);
    ASSERT_EQ(bought.size(), 1u);
    const int position = bought[0][3];
    ASSERT_GE(position, 12);
    EXPECT_EQ(Buyer().pInventory[position].m_Code, kShortSword);
    EXPECT_EQ(Buyer().Money, 100000 - price);
}

// A worn companion sold to the shop: the sale answer, then those who see the seller are told the slot is empty
// (not shown the sold companion still in it).
TEST_F(NpcShopTest, AWornCompanionSoldToTheShopIsShownGoneToThoseWhoSeeTheSeller)
{
    g_PexiSystem.LoadInfo(SampleData("PexiSystem/PexiInfo.xml"));
    constexpr int kWatcher = kFirstUser + 1;
    Player(kWatcher, "Watcher", 136, 152);
    Sees(kWatcher, kFirstUser);
    CItem& fox = User().pPexiInventory[0];
    fox.Clear();
    fox.m_Code = ItemCode(16, 1);
    fox.m_Serial = 0x55;
    fox.m_Durability = 255;
    g_PexiSystem.EquipPexi(kFirstUser, 0, 2);
    ASSERT_EQ(User().CompanionCodes[0], ItemCode(16, 1));
    Send(CGTalkRequestRecv, C1(0x30, -1, {0x00, kNpc}));
    sent_.clear();
    const Bytes sale = {0xC1, 0x05, 0x4E, 0x09, 0x00};
    Advance(400);
    ProtocolCore(0x4E, sale.data(), static_cast<int>(sale.size()), kFirstUser, 1);
    Bytes answer = {0xC1, 0x0C, 0x4E, 0x09, 1, 0, 0, 0, 0, 0, 0, 0};
    PutLE32(&answer[8], static_cast<uint32_t>(100000 + 500000));
    EXPECT_EQ(SentTo(kFirstUser, 0x4E, 0x09), std::vector<Bytes>{answer});
    Bytes gone(0x12, 0xFF);
    gone[0] = 0xC1, gone[1] = 0x12, gone[2] = 0x4E, gone[3] = 0x06, gone[4] = 0, gone[5] = kFirstUser;
    EXPECT_EQ(SentTo(kWatcher, 0x4E, 0x06), std::vector<Bytes>{gone});
    EXPECT_FALSE(User().pPexiInventory[0].IsItem());
    EXPECT_EQ(User().CompanionCodes[0], -1);
    g_PexiSystem.LoadInfo(dir_.Write("NoPexi.xml", "<PexiSystem/>"));
}
