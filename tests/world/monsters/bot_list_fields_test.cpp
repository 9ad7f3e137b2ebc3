// Each attribute of a Bot element lands in its own field of the bot's record.
#include "tests/world/monsters/bot_fixture.h"
#include "world/monsters/bot_system.h"

#include <gtest/gtest.h>

TEST_F(BotTest, EveryBotAttributeLandsInItsOwnField)
{
    // A bot that is not placed (Enable 0), each number its own; the bytes and words keep their low bits.
    LoadBots("<Bot Id=\"301\" Type=\"2\" Class=\"3\" MaxLevel=\"304\" MinReset=\"305\" Map=\"6\" PosX=\"107\""
             " PosY=\"108\" Dir=\"9\" VipType=\"10\" CoinType=\"11\" Money=\"312\" Strength=\"70013\""
             " Dexterity=\"314\" Vitality=\"315\" Energy=\"316\" Name=\"Fields\" File=\"f.xml\" Enable=\"0\"/>");
    const BOT_DATA* bot = FindBot(301);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->Id, 301);
    EXPECT_EQ(bot->Type, 2);
    EXPECT_EQ(bot->Class, 3);
    EXPECT_EQ(bot->MaxLevel, 304);
    EXPECT_EQ(bot->MinReset, 305 % 256);
    EXPECT_EQ(bot->Map, 6);
    EXPECT_EQ(bot->PosX, 107);
    EXPECT_EQ(bot->PosY, 108);
    EXPECT_EQ(bot->Dir, 9);
    EXPECT_EQ(bot->VipType, 10);
    EXPECT_EQ(bot->CoinType, 11);
    EXPECT_EQ(bot->Money, 312);
    EXPECT_EQ(bot->Strength, 70013 % 65536);
    EXPECT_EQ(bot->Dexterity, 314);
    EXPECT_EQ(bot->Vitality, 315);
    EXPECT_EQ(bot->Energy, 316);
    EXPECT_EQ(bot->Name, "Fields");
    EXPECT_EQ(bot->File, "f.xml");
    EXPECT_EQ(bot->Enable, 0);

    // Missing attributes read 0 and empty texts, not the record's own defaults.
    ClearBots();
    LoadBots("<Bot Id=\"5\"/>");
    const BOT_DATA* bare = FindBot(5);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Type, 0);
    EXPECT_EQ(bare->Map, 0);
    EXPECT_EQ(bare->Dir, 0);
    EXPECT_EQ(bare->Name, "");
    EXPECT_EQ(bare->File, "");
    EXPECT_EQ(bare->Enable, 0);
}
