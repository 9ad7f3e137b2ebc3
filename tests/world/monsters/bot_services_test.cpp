// What the bots do for players: the buffer's buffs for zen, the shop bot's stock and sales, and the crafter's
// recipes.
#include "tests/world/monsters/bot_fixture.h"
#include "platform/format.h"
#include "world/economy/vip_system.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/monsters/bot_buff.h"
#include "world/monsters/bot_craft.h"
#include "world/monsters/bot_shop.h"
#include "world/data/user_data.h"
#include "world/economy/personal_store.h"
#include "world/handlers/client/protocol_core.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/item_create.h"
#include "world/wire/item_encoding.h"
#include "tests/world/storage_link_ready.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using bottest::BotRow;

namespace
{
constexpr int kUser = 6; // the first user slot of the fixture

const char* kBuffs = R"(<BuffList>
  <Buff Id="1" Duration="600" EffectValue="25" EffectType="0x101" />
  <Buff Id="0" Duration="99" EffectValue="1" EffectType="1" />
  <Buff Id="2" Duration="300" EffectValue="20" EffectType="2" />
</BuffList>)";

std::string ShopItem(int category, int index, const std::string& extra = "")
{
    return "<Item ItemCat=\"" + std::to_string(category) + "\" ItemIndex=\"" + std::to_string(index) + "\" " + extra +
           " />";
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}
} // namespace

class BuffBotTest : public BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        PlaceBot("MaxLevel=\"50\" MinReset=\"2\" Money=\"1000\" VipType=\"0\"");
    }
    void PlaceBot(const std::string& limits, const char* buffs = kBuffs)
    {
        RemoveBots();
        LoadBots(BotRow(0, 0, "Blessa", "buffs.xml", limits), {{"buffs.xml", buffs}});
        OBJECT_DATA& u = User(kUser, "Hero", 0, 101, 100);
        u.Money = 1000;
        u.Level = 50;
        u.lpUserData->Resets = 2;
        u.lpUserData->VipType = 0;
        ClearSent();
    }
    void RemoveBots()
    {
        for (auto& [id, bot] : gBotTable)
            if (gObjIndexInRange(bot.ObjectIndex))
            {
                ReleaseBotRecord(gObj[bot.ObjectIndex]);
                gObj[bot.ObjectIndex].lpUserData = nullptr;
                gObjDel(bot.ObjectIndex);
            }
        ClearBots();
    }
    // The texts the bot said to the user.
    std::vector<std::string> Said()
    {
        std::vector<std::string> out;
        for (const auto& f : FramesTo(kUser, 0xC1, 0x01))
            out.emplace_back(reinterpret_cast<const char*>(f.data() + 5));
        return out;
    }
    std::vector<std::string> Notices() { return NoticesTo(kUser); }
    OBJECT_DATA& Hero() { return gObj[kUser]; }
};

TEST_F(BuffBotTest, AUserWhoMeetsEveryLimitGetsTheBuffsAndPaysTheWholePrice)
{
    UseBuffBot(0, kUser);
    EXPECT_TRUE(gObjHasBuffEffect(&Hero(), 1));
    EXPECT_TRUE(gObjHasBuffEffect(&Hero(), 2));
    EXPECT_EQ(Hero().Money, 0) << "zen equal to the price is enough";
    EXPECT_EQ(Said(), std::vector<std::string>{gLanguage.GetText(367)});
    EXPECT_EQ(FramesTo(kUser, 0xC3, 0x22).size(), 1u);
    EXPECT_EQ(GetBotBuffTime(BotObject(0).m_Index, 2), 300);
    EXPECT_EQ(GetBotBuffTime(BotObject(0).m_Index, 0x10001), 600) << "the skill's low 16 bits";
    EXPECT_EQ(GetBotBuffTime(BotObject(0).m_Index, 7), 0);
}

TEST_F(BuffBotTest, EachLimitRefusesWithItsWordsAndChargesNothing)
{
    struct Case
    {
        const char* name;
        void (*set)(OBJECT_DATA&);
        std::string said;
        std::string notice; // empty: none
    };
    const Case cases[] = {
        {"zen short by one", [](OBJECT_DATA& u) { u.Money = 999; }, gLanguage.GetText(364),
         platform::StringPrintf(gLanguage.GetText(365), 1000)},
        {"a level above the highest", [](OBJECT_DATA& u) { u.Level = 51; }, "[BotSystem] You Exceed Level.!",
         "[BotSystem] You need Maximum, 50 Level."},
        {"too few resets", [](OBJECT_DATA& u) { u.lpUserData->Resets = 1; }, "[BotSystem] You not have Resets",
         "[BotSystem] You need Minimum, 2 resets."},
    };
    for (const Case& c : cases)
    {
        PlaceBot("MaxLevel=\"50\" MinReset=\"2\" Money=\"1000\"");
        c.set(Hero());
        const int money = Hero().Money;
        UseBuffBot(0, kUser);
        EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << c.name;
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice}) << c.name;
        EXPECT_EQ(Hero().Money, money) << c.name;
        EXPECT_FALSE(gObjHasBuffEffect(&Hero(), 1)) << c.name;
    }
}

TEST_F(BuffBotTest, TheVipLevelOfTheBotIsTheLeastItServes)
{
    const struct
    {
        int botVip;
        uint8_t userVip;
        bool served;
        int text; // what the bot says
    } cases[] = {{0, 0, true, 367}, {0, 3, true, 367}, {2, 0, false, 366}, {2, 1, false, 636}, {2, 2, true, 367}};
    for (const auto& c : cases)
    {
        PlaceBot("MaxLevel=\"50\" MinReset=\"2\" Money=\"1000\" VipType=\"" + std::to_string(c.botVip) + "\"");
        Hero().lpUserData->VipType = c.userVip;
        UseBuffBot(0, kUser);
        EXPECT_EQ(gObjHasBuffEffect(&Hero(), 1), c.served) << c.botVip << "/" << int(c.userVip);
        const std::string expected = c.text == 636 ? platform::StringPrintf(gLanguage.GetText(636),
                                                                            g_VipSystem.GetVipName(2).c_str())
                                                   : gLanguage.GetText(c.text);
        EXPECT_EQ(Said(), std::vector<std::string>{expected}) << c.botVip << "/" << int(c.userVip);
    }
}

TEST_F(BuffBotTest, ABotWithNothingToGiveChargesNothing)
{
    // A buff list that could not be read leaves every entry empty.
    PlaceBot("MaxLevel=\"50\" MinReset=\"2\" Money=\"1000\"", "<BuffList />");
    UseBuffBot(0, kUser);
    EXPECT_EQ(Hero().Money, 1000);
    EXPECT_TRUE(Said().empty());
    EXPECT_TRUE(Logged("Buff bot 0 gave no buff; nothing charged"));
}

TEST_F(BuffBotTest, AListOfMoreThanTenBuffsKeepsTheFirstTen)
{
    PlaceBot("MaxLevel=\"50\"", ("<BuffList>" + Repeat("<Buff Id=\"1\" Duration=\"5\" />", 12) + "</BuffList>").c_str());
    EXPECT_TRUE(Logged("2 buffs beyond the 10 a bot holds are ignored"));
    EXPECT_EQ(BotObject(0).BotBuffList[9].Id, 1);
}

class ShopBotTest : public BotTest
{
protected:
    const OBJECT_DATA& Shop(const std::string& goods, const std::string& attributes = "CoinType=\"3\" ShopTitle=\"T\"")
    {
        LoadBots(BotRow(5, 3, "Tallow", "shop.xml"),
                 {{"shop.xml", "<ShopItemList " + attributes + ">" + goods + "</ShopItemList>"}});
        return BotObject(5);
    }
};

TEST_F(ShopBotTest, GoodsFillTheShopBandRowByRow)
{
    using itemtest::kHelm;
    using itemtest::kJewel;
    // Seven small items in row 0, then a 2 x 2 item starts row 1.
    const OBJECT_DATA& a = Shop(Repeat(ShopItem(14, 13), 7) + ShopItem(7, 1));
    EXPECT_EQ(a.pInventory[INVENTORY_SHOP_START + 6].m_Code, kJewel);
    EXPECT_EQ(a.pInventory[212].m_Code, kHelm);

    // Thirty small items leave two cells of the last row: a 2 x 2 item has no place, a small one still fits.
    TearDown();
    SetUp();
    const OBJECT_DATA& b = Shop(Repeat(ShopItem(14, 13), 30) + ShopItem(7, 1) + ShopItem(14, 13));
    EXPECT_TRUE(Logged("Bot Shop id:[5] OUT OF SPACE"));
    for (int p = INVENTORY_SHOP_START; p <= 234; ++p)
        EXPECT_EQ(b.pInventory[p].m_Code, kJewel) << p;
    EXPECT_FALSE(b.pInventory[235].IsItem());
}

TEST_F(ShopBotTest, TheShopOpensWithItsTitleCurrencyAndPrices)
{
    const OBJECT_DATA& o =
        Shop(ShopItem(7, 1, "Level=\"5\" Value=\"300\" Dur=\"0\" Luck=\"1\"") + ShopItem(14, 13, "Value=\"0\" Dur=\"3\""),
             "CoinType=\"2\" ShopTitle=\"A title longer than the thirty-six characters of a shop\"");
    EXPECT_EQ(o.PersonalShopOpen, 1);
    EXPECT_EQ(std::string(o.PersonalShopTitle), std::string("A title longer than the thirty-six characters of a shop").substr(0, 36));
    EXPECT_EQ(o.OffTradeDuziriPoint, 1);
    EXPECT_EQ(o.OffTradeZen + o.OffTradeQuellC + o.OffTradeRuud, 0);
    const CItem& helm = o.pInventory[INVENTORY_SHOP_START];
    EXPECT_EQ(helm.m_Level, 5);
    EXPECT_EQ(helm.m_ShopPrice, 300);
    EXPECT_EQ(helm.m_ShopJewelPrice[0], 0);
    EXPECT_EQ(helm.m_LuckFlag, 1);
    EXPECT_EQ(static_cast<int>(helm.m_Durability), CalcItemDurability(itemtest::kHelm, 5, 0, 0, nullptr));
    const CItem& jewel = o.pInventory[INVENTORY_SHOP_START + 2];
    EXPECT_EQ(jewel.m_ShopPrice, 0) << "stands in the shop, not for sale";
    EXPECT_EQ(static_cast<int>(jewel.m_Durability), 3);
}

TEST_F(ShopBotTest, AnUnknownCurrencySetsNoneAndGoodsPastThirtyTwoAreIgnored)
{
    const OBJECT_DATA& o = Shop(Repeat(ShopItem(14, 13), 34), "CoinType=\"9\"");
    EXPECT_EQ(o.OffTradeZen + o.OffTradeQuellC + o.OffTradeDuziriPoint + o.OffTradeRuud, 0);
    EXPECT_EQ(FindBot(5)->ShopItemCount, 32);
    EXPECT_TRUE(Logged("2 goods beyond the 32 a shop bot holds are ignored"));
}

// A buyer before the shop bot Tallow, on the purchase road of every personal shop (C1 3F 06 through the
// dispatcher): a good the serial check would refuse without a serial is made by the storage service for each sale,
// so each copy carries its own serial; a serial-free good is copied at once; the stock never changes.
class ShopBotSaleTest : public ShopBotTest
{
protected:
    static constexpr int kMoney = 10000;
    static constexpr int kSwordPrice = 300;

    void SetUp() override
    {
        ShopBotTest::SetUp();
        gConfigArdo.PersonalStoreMapEnable[0] = 1;
        using namespace itemtest;
        Shop(ShopItem(0, 4, "Level=\"3\" Value=\"300\" AddOption=\"1\" Luck=\"1\"") +
                 ShopItem(14, 13, "Value=\"50\" Dur=\"1\"") + ShopItem(12, 200, "Value=\"100\" Dur=\"3\""),
             "CoinType=\"0\" ShopTitle=\"Wares\"");
        bot_ = FindBot(5)->ObjectIndex;
        OBJECT_DATA& u = User(kUser, "Hero", 0, 101, 100);
        u.Money = kMoney;
        u.CloseType = 255;
        u.DuelPartner = -1;
        std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_MAP_SIZE, 0xFF); // an empty bag
        SetItemCreateObserverForTest([this](const ItemSerialRequest& r) { created_.push_back(r); });
        ClearSent();
    }
    void TearDown() override
    {
        SetItemCreateObserverForTest({});
        gConfigArdo.PersonalStoreMapEnable[0] = 0;
        ShopBotTest::TearDown();
    }
    // The purchase request for the good at the position, as the shop list showed it.
    void Buy(int position)
    {
        const CItem& good = BotObject(5).pInventory[position];
        std::vector<uint8_t> frame(32, 0);
        frame[0] = 0xC1, frame[1] = 32, frame[2] = 0x3F, frame[3] = 0x06;
        frame[4] = static_cast<uint8_t>(bot_ >> 8), frame[5] = static_cast<uint8_t>(bot_ & 0xFF);
        std::memcpy(&frame[6], "Tallow", 6);
        frame[16] = static_cast<uint8_t>(position);
        PutLE32(&frame[18], static_cast<uint32_t>(good.m_Code));
        PutLE32(&frame[22], static_cast<uint32_t>(good.m_ShopPrice));
        Advance(400);
        ProtocolCore(0x3F, frame.data(), static_cast<int>(frame.size()), kUser, 0);
    }
    // The storage service's echo of the last request, with the serial stamped on it.
    void Echo(uint64_t serial)
    {
        ASSERT_FALSE(created_.empty());
        ItemSerialAnswer a{};
        a.h.set(ITEM_SERIAL_HEAD, sizeof(a));
        a.destination = created_.back().destination;
        a.serial = serial;
        a.item = created_.back().item;
        ItemSerialCreateRecv(reinterpret_cast<const uint8_t*>(&a), static_cast<int>(sizeof(a)));
    }
    std::vector<std::vector<uint8_t>> Answers() { return FramesTo(kUser, 0xC1, 0x3F); }
    // The answer C1 14 3F 06: the result, the bot's index, the item as the buyer's bag now holds it and its place.
    std::vector<uint8_t> Bought(int position)
    {
        std::vector<uint8_t> f = {0xC1, 0x14, 0x3F, 0x06, PSHOP_BUY_DONE, static_cast<uint8_t>(bot_ >> 8),
                                  static_cast<uint8_t>(bot_ & 0xFF)};
        f.resize(20, 0);
        ItemInfoEncode(&f[7], gObj[kUser].pInventory[position]);
        f[19] = static_cast<uint8_t>(position);
        return f;
    }
    // The bytes the bot's list shows of the good at the position.
    std::vector<uint8_t> Shown(int position)
    {
        std::vector<uint8_t> item(12);
        ItemInfoEncode(item.data(), BotObject(5).pInventory[position]);
        return item;
    }
    std::vector<uint8_t> MoneyFrame(uint32_t money)
    {
        std::vector<uint8_t> f = {0xC3, 0x12, 0x22, 0xFE};
        f.resize(18, 0);
        PutBE32(&f[6], money);
        return f;
    }
    int Holding(uint64_t serial)
    {
        for (int p = INVENTORY_BAG_START; p < INVENTORY_SHOP_START; ++p)
            if (gObj[kUser].pInventory[p].IsItem() && gObj[kUser].pInventory[p].m_Serial == serial)
                return p;
        return -1;
    }

    int bot_ = -1;
    std::vector<ItemSerialRequest> created_;
};

TEST_F(ShopBotSaleTest, EverySaleOfAGoodThatNeedsASerialGivesTheBuyerACopyWithItsOwn)
{
    using namespace itemtest;
    const StorageLinkReadyForTest storage;
    const int sword = INVENTORY_SHOP_START; // the first good
    const CItem stock = BotObject(5).pInventory[sword];
    ASSERT_EQ(stock.m_Code, kSword);
    ASSERT_EQ(stock.m_Serial, 0u);
    for (uint64_t serial : {0x9001u, 0x9002u})
    {
        SCOPED_TRACE(serial);
        const int paid = kMoney - kSwordPrice * static_cast<int>(serial - 0x9000);
        ClearSent();
        Buy(sword);
        // Paid at once; the answer waits for the item.
        EXPECT_EQ(gObj[kUser].Money, paid);
        EXPECT_EQ(FramesTo(kUser, 0xC3, 0x22), std::vector<std::vector<uint8_t>>{MoneyFrame(paid)});
        EXPECT_TRUE(Answers().empty());
        ASSERT_EQ(created_.size(), static_cast<size_t>(serial - 0x9000));
        const ItemSerialRequest& r = created_.back();
        EXPECT_EQ(r.destination, ITEM_CREATE_BOT_SHOP);
        EXPECT_EQ(r.item.itemCode, kSword);
        EXPECT_EQ(r.item.level, 3);
        EXPECT_EQ(r.item.luck, 1);
        EXPECT_EQ(r.item.option, 1);
        EXPECT_EQ(r.item.objectIndex, static_cast<uint32_t>(kUser));
        ClearSent();
        Echo(serial);
        const int position = Holding(serial);
        ASSERT_GE(position, INVENTORY_BAG_START);
        const auto answers = Answers();
        ASSERT_EQ(answers, std::vector<std::vector<uint8_t>>{Bought(position)});
        EXPECT_EQ(std::vector<uint8_t>(answers[0].begin() + 7, answers[0].begin() + 19), Shown(sword))
            << "the copy is the good the list shows";
    }
    const CItem& after = BotObject(5).pInventory[sword];
    EXPECT_EQ(after.m_Code, kSword);
    EXPECT_EQ(after.m_Serial, 0u);
    EXPECT_EQ(after.m_Durability, stock.m_Durability);
    EXPECT_EQ(BotObject(5).PersonalShopOpen, 1);
}

TEST_F(ShopBotSaleTest, AGoodThatNeedsNoSerialIsCopiedAtOnce)
{
    const int jewel = INVENTORY_SHOP_START + 1;
    Buy(jewel);
    EXPECT_TRUE(created_.empty());
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    const int position = answers[0][19];
    EXPECT_EQ(answers[0], Bought(position));
    EXPECT_EQ(gObj[kUser].pInventory[position].m_Code, itemtest::kJewel);
    EXPECT_EQ(gObj[kUser].Money, kMoney - 50);
}

TEST_F(ShopBotSaleTest, WithoutTheStorageServiceTheSaleIsRefusedAndNothingIsTaken)
{
    Buy(INVENTORY_SHOP_START);
    EXPECT_TRUE(created_.empty());
    std::vector<uint8_t> refused = {0xC1, 0x14, 0x3F, 0x06, PSHOP_BUY_UNUSABLE, static_cast<uint8_t>(bot_ >> 8),
                                    static_cast<uint8_t>(bot_ & 0xFF)};
    refused.resize(20, 0);
    EXPECT_EQ(Answers(), std::vector<std::vector<uint8_t>>{refused});
    EXPECT_EQ(gObj[kUser].Money, kMoney);
    EXPECT_TRUE(Logged("[BOTSTORE] [Hero][Hero] PShop Item Buy Request Failed : [][Tallow] the storage service "
                       "is not connected"));
}

TEST_F(ShopBotSaleTest, APentagramGoodKeepsItsTradeCountInStockAndTheCopyHasOneLess)
{
    const StorageLinkReadyForTest storage;
    const int pentagram = INVENTORY_SHOP_START + 2;
    ASSERT_EQ(BotObject(5).pInventory[pentagram].m_Code, itemtest::kPentagram);
    for (int sale = 0; sale < 2; ++sale)
    {
        Buy(pentagram);
        ASSERT_EQ(created_.size(), static_cast<size_t>(sale + 1));
        EXPECT_EQ(created_.back().item.durability, 2) << "three trades less the sale's";
        EXPECT_EQ(BotObject(5).pInventory[pentagram].m_Durability, 3.0f);
    }
}

class CraftBotTest : public BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        LoadBots(BotRow(2, 2, "Smith", "craft.xml"), {{"craft.xml", R"(<ItemList>
  <Craft id="5" CraftCat="8" CraftId="1" Count="1" SuccessRate="100" level="3" exc="2">
    <Requirement id="0" ItemCat="14" ItemId="13" reqcount="2" />
  </Craft>
  <Craft id="1" CraftCat="7" CraftId="1" Count="1" SuccessRate="100" level="2">
    <Requirement id="0" ItemCat="14" ItemId="13" reqcount="2" />
  </Craft>
  <Craft id="7" CraftCat="6" CraftId="1" Count="2" SuccessRate="100">
    <Requirement id="0" ItemCat="14" ItemId="13" reqcount="1" />
    <Requirement id="1" ItemCat="4" ItemId="15" level="1" reqcount="1" />
  </Craft>
</ItemList>)"}});
        User(kUser, "Hero", 0, 101, 100);
    }
    void PutInTrade(std::initializer_list<std::pair<int, int>> items) // code, level
    {
        OBJECT_DATA& u = gObj[kUser];
        for (int i = 0; i < TRADE_BOX_SIZE; ++i)
            u.pTrade[i].Clear();
        int slot = 0;
        for (const auto& [code, level] : items)
        {
            CItem& item = u.pTrade[slot++];
            item.m_Level = static_cast<int16_t>(level);
            item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
            item.m_Level = static_cast<int16_t>(level);
        }
    }
};

TEST_F(CraftBotTest, TheTradeMustHoldExactlyARecipesItems)
{
    using namespace itemtest;
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<int, int>> items;
        int product; // -1 none
    } cases[] = {
        {"two jewels: the lower id of the two recipes they make", {{kJewel, 0}, {kJewel, 0}}, kHelm},
        {"one jewel too many", {{kJewel, 0}, {kJewel, 0}, {kJewel, 0}}, -1},
        {"a jewel and a level 1 arrow", {{kArrow, 1}, {kJewel, 0}}, kShield},
        {"a jewel and an arrow of the wrong level", {{kArrow, 0}, {kJewel, 0}}, -1},
        {"nothing", {}, -1},
    };
    for (const auto& c : cases)
    {
        PutInTrade(c.items);
        EXPECT_EQ(FindBotCraftRecipe(kUser, 2).Item.m_Code, c.product) << c.name;
    }
    PutInTrade({{kJewel, 0}, {kJewel, 0}});
    const BotCraftProduct product = FindBotCraftRecipe(kUser, 2);
    EXPECT_EQ(product.Item.m_Level, 2);
    EXPECT_EQ(static_cast<int>(product.Item.m_Durability), CalcItemDurability(kHelm, 0, 0, 0, nullptr))
        << "built as level 0";
}

TEST_F(CraftBotTest, TheUserSeesTheProductOnTheBotsSideOrItsRemoval)
{
    using namespace itemtest;
    PutInTrade({{kJewel, 0}, {kJewel, 0}});
    BotCraftExchange(kUser, 2);
    auto shown = FramesTo(kUser, 0xC1, 0x39);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][1], 0x10);
    EXPECT_EQ(shown[0][3], 1) << "trade position 1";
    PutInTrade({{kJewel, 0}});
    BotCraftExchange(kUser, 2);
    const auto removed = FramesTo(kUser, 0xC1, 0x38);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], (std::vector<uint8_t>{0xC1, 0x04, 0x38, 0x01}));
}

TEST_F(CraftBotTest, WithoutTheStorageServiceTheItemsStayAndTheTradeStaysOpen)
{
    using namespace itemtest;
    OBJECT_DATA& u = gObj[kUser];
    u.TargetNumber = static_cast<int16_t>(FindBot(2)->ObjectIndex);
    u.m_IfState.use = 1;
    u.m_IfState.type = 1;
    std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_MAP_SIZE, 0xFF); // an empty bag
    PutInTrade({{kJewel, 0}, {kJewel, 0}});
    BotCraftResult(kUser, FindBot(2)->ObjectIndex);
    EXPECT_TRUE(Logged("Craft refused: the storage service is not connected"));
    EXPECT_EQ(u.pTrade[0].m_Code, kJewel);
    EXPECT_EQ(u.m_IfState.use, 1u);
    EXPECT_TRUE(FramesTo(kUser, 0xC1, 0x3D).empty());
}
