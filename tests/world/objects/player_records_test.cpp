// The experience table, the excellent-option flags of the item logs, the request options, the duel pair,
// the mastery-item code change and the zen-loss rate.
#include "platform/console.h"
#include "world/frame/config_read.h"
#include "world/items/item.h"
#include "world/items/item_attribute.h"
#include "world/objects/object_table.h"
#include "world/objects/player_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ExperienceTable, LevelsAndTheSecondTermFrom256)
{
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    gObjSetExperienceTable();
    platform::SetConsoleSink({});
    const struct
    {
        int level;
        uint32_t exp;
    } cases[] = {{0, 0}, {1, 100}, {2, 440}, {255, 171666000}, {256, 173680400}, {400, 3892250000u}};
    for (const auto& c : cases)
        EXPECT_EQ(gObjLevelExperience(c.level), c.exp) << c.level;
    EXPECT_EQ(gObjLevelExperience(401), gObjLevelExperience(400));
    EXPECT_EQ(gObjLevelExperience(-3), 0u);
}

TEST(ExperienceTable, LogsEveryLevelWithTheSecondTerm)
{
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view t) { lines.emplace_back(t); });
    gObjSetExperienceTable();
    platform::SetConsoleSink({});
    EXPECT_EQ(lines.size(), 145u);
    EXPECT_NE(lines.front().find("[NORMAL EXP] [LEVEL 256] [EXP 173680400]"), std::string::npos);
}

TEST(ItemLogs, ExcellentFlagsInBitOrderAndNoneForSocketItems)
{
    CItem item;
    item.m_Code = ItemCode(0, 1);
    item.m_Excellent = 0x21;
    ItemAttribute[item.m_Code].Type = 0;
    uint8_t out[8];
    GetItemExcellentOptionList(out, item);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 0, 0}));
    item.m_Excellent = 0x3F;
    ItemAttribute[item.m_Code].Type = ITEM_TYPE_SOCKET;
    GetItemExcellentOptionList(out, item);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0));
    ItemAttribute[item.m_Code].Type = 0;
}

TEST(PlayerServices, MasteryCodesMoveSixteenDown)
{
    const struct
    {
        int code;
        int expected;
    } cases[] = {{ItemCode(7, 114), ItemCode(7, 98)}, {ItemCode(11, 121), ItemCode(11, 105)},
                 {ItemCode(7, 113), -1},            {ItemCode(6, 114), -1},
                 {ItemCode(12, 114), -1},           {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(gObjMasteryItemCode(c.code), c.expected) << c.code;
}

TEST(PlayerServices, ZenLossRateByPkLevel)
{
    gConfigread.PKLevels[3].ZenDeductionRateOnMonsterKill = 7;
    gConfigread.PKLevels[3].ZenDeductionRateOnPlayerKill = 9;
    EXPECT_EQ(GetZenLossRate(3, 0), 7);
    EXPECT_EQ(GetZenLossRate(3, 1), 9);
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view t) { lines.emplace_back(t); });
    EXPECT_EQ(GetZenLossRate(7, 0), 0);
    platform::SetConsoleSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Error PK_CONFIG::GetZenLossRate - wrong PK Level (7)"), std::string::npos);
}

class RequestOptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gConfigread.MonsterCount = 1;
        gConfigread.SummonMonsterCount = 1;
        gConfigread.PlayerCount = 2;
        gConfigread.FirstUserIndex = 2;
        gConfigread.TotalObjectCount = 4;
        gObjAllocateTable();
        for (int i = 2; i < 4; ++i)
        {
            gObj[i].Type = OBJ_USER;
            gObj[i].Connected = PLAYER_PLAYING;
        }
    }
    void TearDown() override { gObjFreeTable(); }
};

TEST_F(RequestOptionTest, OffClearsBothRequestBits)
{
    gObj[2].m_Option = 0;
    gObjSetRequestOption(2, true);
    gObjSetUnionRequestOption(2, true);
    EXPECT_EQ(gObj[2].m_Option, 3u);
    gObjSetRequestOption(2, false);
    EXPECT_EQ(gObj[2].m_Option, 0u);
    gObj[3].Connected = PLAYER_LOGGED; // not playing: nothing changes
    gObj[3].m_Option = 0;
    gObjSetRequestOption(3, true);
    EXPECT_EQ(gObj[3].m_Option, 0u);
}

TEST_F(RequestOptionTest, DuelPairNeedsBothSides)
{
    gObj[2].DuelPartner = 3;
    gObj[3].DuelPartner = -1;
    EXPECT_FALSE(gObjIsDuelPair(2, 3));
    gObj[3].DuelPartner = 2;
    EXPECT_TRUE(gObjIsDuelPair(2, 3));
    EXPECT_FALSE(gObjIsDuelPair(2, 4));
}
