// The experience table, the excellent-option flags of the item logs, the request options, the duel pair,
// the mastery-item code change and the zen-loss rate.
#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/console.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/wire/links/save_logs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

TEST(ExperienceTable, LogsEveryLevelWithTheSecondTermOnTheConsoleOnlyWhenAsked)
{
    for (const bool shown : {false, true})
    {
        std::vector<std::string> lines;
        gLog.SetConsoleDetail(shown);
        platform::SetConsoleSink([&](COLORREF, std::string_view t) { lines.emplace_back(t); });
        gObjSetExperienceTable();
        platform::SetConsoleSink({});
        EXPECT_EQ(lines.size(), shown ? 145u : 0u);
        if (shown)
        {
            EXPECT_NE(lines.front().find("[NORMAL EXP] [LEVEL 256] [EXP 173680400]"), std::string::npos);
        }
        // The log keeps them either way.
        const std::vector<RingLine> ring = gLog.PaintRing();
        ASSERT_FALSE(ring.empty());
        EXPECT_NE(std::string(ring.back().text).find("[NORMAL EXP] [LEVEL 400] [EXP 3892250000]"), std::string::npos);
    }
    gLog.SetConsoleDetail(false);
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

// The item lines belong to the character-save log; only the opening and closing lines go to the main log.
TEST(ItemLogs, ItemLinesGoToTheCharacterSaveLog)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("item_logs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::unique_ptr<CNamedLogFile> saved = std::move(gCharSaveLog);
    gCharSaveLog = std::make_unique<CNamedLogFile>("CHAR_SAVE_LOG", folder.string(), "Test");

    std::vector<CItem> inventory(INVENTORY_SIZE);
    std::vector<CItem> warehouse(WAREHOUSE_SIZE);
    inventory[12].m_Code = ItemCode(0, 1);
    warehouse[7].m_Code = ItemCode(0, 1);
    OBJECT_DATA obj{};
    std::strcpy(obj.AccountID, "acc");
    std::strcpy(obj.Name, "hero");
    obj.pInventory = inventory.data();
    obj.pWarehouse = warehouse.data();
    obj.Money = 77;

    std::vector<std::string> mainLog;
    platform::SetConsoleSink([&](COLORREF, std::string_view t) { mainLog.emplace_back(t); });
    gObjLogInventoryItems(&obj, 1);
    gObjLogWarehouseItems(&obj);
    platform::SetConsoleSink({});

    std::ifstream in(gCharSaveLog->Path());
    const std::string saveLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saveLog.find("[acc][hero] SI[12,"), std::string::npos) << saveLog;
    EXPECT_NE(saveLog.find("[acc][hero] SW [7,"), std::string::npos) << saveLog;
    const auto inMain = [&](const std::string& text) {
        return std::any_of(mainLog.begin(), mainLog.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(inMain("User Connect Inventory Save Start"));
    EXPECT_TRUE(inMain("[acc][hero] Item Save Complete. Money [ 77 ]"));
    EXPECT_TRUE(inMain("[acc][hero] Store Save Complete. wMoney[0]"));
    EXPECT_FALSE(inMain("SI[")) << "item lines leaked into the main log";

    gCharSaveLog = std::move(saved);
    std::filesystem::remove_all(folder);
}
