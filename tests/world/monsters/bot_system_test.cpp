// The bot list, bot placement, the bot's look and the lookup of its kind.
#include "tests/world/monsters/bot_fixture.h"
#include "world/monsters/bot_system.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

using bottest::BotRow;

namespace
{
const char* kNoBuffs = "<BuffList />";
} // namespace

TEST_F(BotTest, TheFirstOfTwoBotsWithOneIdStaysAndBothAreCounted)
{
    LoadBots(BotRow(0, 0, "First", "b.xml") + BotRow(0, 0, "Second", "b.xml"), {{"b.xml", kNoBuffs}});
    EXPECT_EQ(gBotCount, 2);
    ASSERT_EQ(gBotTable.size(), 1u);
    EXPECT_EQ(FindBot(0)->Name, "First");
    EXPECT_STREQ(BotObject(0).Name, "First");
}

TEST_F(BotTest, EnableTextsStartingWithOneTOrYPlaceTheBot)
{
    const struct
    {
        const char* text;
        bool placed;
    } cases[] = {{"y", true}, {"T", true}, {"1", true}, {"yes", true}, {"2", false}, {"o", false}, {"", false}};
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        LoadBots(BotRow(0, 0, "Bot", "b.xml", std::string("Enable=\"") + c.text + "\""), {{"b.xml", kNoBuffs}});
        EXPECT_EQ(gObjIndexInRange(FindBot(0)->ObjectIndex), c.placed) << c.text;
    }
}

TEST_F(BotTest, ABotIsACharacterOfTheMonsterRangeWithItsRecord)
{
    LoadBots(BotRow(4, 0, "Blessa", "b.xml", "Class=\"2\" Strength=\"44\" PosX=\"120\" PosY=\"121\" Dir=\"5\""),
             {{"b.xml", kNoBuffs}});
    const OBJECT_DATA& o = BotObject(4);
    EXPECT_LT(o.m_Index, kMonsters);
    EXPECT_EQ(o.Type, OBJ_USER);
    EXPECT_EQ(o.Connected, PLAYER_PLAYING);
    EXPECT_EQ(o.STATE, OBJ_STATE_CREATED);
    EXPECT_EQ(o.Level, 400);
    EXPECT_EQ(o.Class, 2);
    EXPECT_EQ(o.Strength, 44);
    EXPECT_EQ(o.X, 120);
    EXPECT_EQ(o.Y, 121);
    EXPECT_EQ(o.Dir, 5);
    EXPECT_EQ(o.BotId, 4);
    ASSERT_NE(o.lpUserData, nullptr);
    EXPECT_EQ(o.lpUserData->IsBot, 1);
    EXPECT_EQ(o.lpUserData->BotId, 4);
    EXPECT_EQ(o.lpUserData->AccountUnlocked, 1);
    EXPECT_TRUE(Logged("[4] BOT [Blessa] Type: [0] Added Map [0][120][121]"));
    EXPECT_TRUE(Logged("--- START OF SetAllBots() ---"));
}

TEST_F(BotTest, BotsThatCannotStandAreNotPlaced)
{
    ServeOnly(1);
    LoadBots(BotRow(0, 0, "Elsewhere", "b.xml") + BotRow(1, 0, "TooLongName", "b.xml", "Map=\"1\"") +
                 BotRow(2, 0, "Nowhere", "b.xml", "Map=\"117\""),
             {{"b.xml", kNoBuffs}});
    for (uint16_t id : {0, 1, 2})
        EXPECT_EQ(FindBot(id)->ObjectIndex, -1) << id;
    EXPECT_FALSE(Logged("Failed to add bot"));
    EXPECT_TRUE(Logged("Max Name length is 10 characters"));
    // The long name took no slot: every monster slot is still free.
    for (int i = 0; i < kMonsters; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY) << i;
}

TEST_F(BotTest, GearOfAnUnknownIdMakesARecordThatIsNeverPlacedAndSlotsOutsideTheEquipmentAreRefused)
{
    LoadBots(BotRow(0, 0, "Bot", "b.xml"), {{"b.xml", kNoBuffs}},
             "<BotGear Id=\"7\"><Gear Slot=\"2\" ItemCat=\"7\" ItemIndex=\"1\" /></BotGear>"
             "<BotGear Id=\"0\"><Gear Slot=\"12\" ItemCat=\"7\" ItemIndex=\"1\" />"
             "<Gear Slot=\"-1\" ItemCat=\"7\" ItemIndex=\"1\" /><Gear Slot=\"2\" ItemCat=\"7\" ItemIndex=\"1\" "
             "ItemLevel=\"9\" /></BotGear>");
    ASSERT_NE(FindBot(7), nullptr);
    EXPECT_EQ(FindBot(7)->Map, 255);
    EXPECT_EQ(FindBot(7)->ObjectIndex, -1);
    EXPECT_EQ(FindBot(7)->Gear[2].Code, ItemCode(7, 1));
    EXPECT_EQ(gBotCount, 1);
    EXPECT_EQ(LoggedCount("is not an equipment position 0-11"), 2);
    EXPECT_EQ(FindBot(0)->Gear[2].Code, ItemCode(7, 1));
    EXPECT_EQ(FindBot(0)->Gear[2].Level, 9);
}

TEST_F(BotTest, AKindWithoutASpecialisationAndAnUnreadableFileLeaveTheBotStanding)
{
    LoadBots(BotRow(0, 1, "Idler", "b.xml") + BotRow(1, 0, "Lost", "missing.xml"), {{"b.xml", kNoBuffs}});
    EXPECT_TRUE(Logged("[UNKNOWN SPECIALIZATION] Idler 1"));
    EXPECT_TRUE(Logged("Failed to load bot specialization. Check your configs"));
    EXPECT_TRUE(gObjIndexInRange(FindBot(0)->ObjectIndex));
    EXPECT_TRUE(gObjIndexInRange(FindBot(1)->ObjectIndex));
}

TEST_F(BotTest, AMissingListPlacesNoBot)
{
    LoadBotList(files_.Path().string() + "/NoSuchList.xml");
    EXPECT_TRUE(gBotTable.empty());
    EXPECT_TRUE(Logged("NoSuchList.xml]::LoadFile() -> Failed!"));
}

TEST_F(BotTest, TheLookOfABotFollowsItsGear)
{
    struct Case
    {
        const char* name;
        std::string gear;
        std::map<int, uint8_t> bytes; // appearance byte -> value
    };
    const Case cases[] = {
        // Weapons of code 0 write nothing; the armour takes the empty code's bits; no wings, no pet.
        {"no gear", "", {{0, 0x10}, {1, 0}, {2, 0}, {3, 0xFF}, {4, 0xFF}, {5, 0xF3}, {9, 0xF8}, {12, 0}, {13, 0x0F},
                         {14, 0xFF}, {15, 0xFF}, {16, 0}}},
        {"pet 6723 at level 1", "<Gear Slot=\"8\" ItemCat=\"13\" ItemIndex=\"67\" ItemLevel=\"1\" />",
         {{5, 0xF2}, {16, 0x80}, {10, 0x01}}},
        {"a level 15 sword", "<Gear Slot=\"0\" ItemCat=\"0\" ItemIndex=\"4\" ItemLevel=\"15\" />",
         {{1, 4}, {12, 0}, {8, 7}}},
        {"a level 9 helm", "<Gear Slot=\"2\" ItemCat=\"7\" ItemIndex=\"1\" ItemLevel=\"9\" />",
         {{3, 0x1F}, {13, 0x00}, {8, 0}, {7, 1}}},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        LoadBots(BotRow(0, 0, "Bot", "b.xml"), {{"b.xml", kNoBuffs}},
                 c.gear.empty() ? "" : "<BotGear Id=\"0\">" + c.gear + "</BotGear>");
        const OBJECT_DATA& o = BotObject(0);
        for (const auto& [at, value] : c.bytes)
            EXPECT_EQ(o.CharSet[at], value) << c.name << ", byte " << at;
    }
}

TEST_F(BotTest, TheKindIsKnownForEveryPlacedBotAndForNoOtherObject)
{
    // Id 9 lies past the count of two bots; it is found all the same.
    LoadBots(BotRow(0, 0, "Buffer", "b.xml") + BotRow(9, 2, "Crafter", "c.xml"),
             {{"b.xml", kNoBuffs}, {"c.xml", "<ItemList />"}});
    EXPECT_EQ(GetBotType(FindBot(0)->ObjectIndex), BOT_TYPE_BUFFER);
    EXPECT_EQ(GetBotType(FindBot(9)->ObjectIndex), BOT_TYPE_CRAFTER);
    OBJECT_DATA& seller = User(kFirstUser, "Seller", 0, 50, 50);
    EXPECT_EQ(GetBotType(seller.m_Index), 255) << "a human seller is no shop bot";
    EXPECT_EQ(GetBotType(-1), 255);
}

TEST_F(BotTest, ReleasingAShopBotGivesTheSlotItsOwnInventoryBack)
{
    CItem* shared = gObj[0].pInventory; // every monster slot shares one empty inventory
    LoadBots(BotRow(0, 3, "Shop", "s.xml"), {{"s.xml", "<ShopItemList />"}});
    OBJECT_DATA& o = BotObject(0);
    EXPECT_NE(o.pInventory, shared);
    ReleaseBotRecord(o);
    o.lpUserData = nullptr;
    EXPECT_EQ(o.pInventory, shared);
}
