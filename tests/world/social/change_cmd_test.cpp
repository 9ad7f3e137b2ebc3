// The item-change command settings: the rows kept, and the rows that disable the settings and end the load.
#include "platform/console.h"
#include "support/temp_dir.h"
#include "world/social/change_cmd.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int kJewel = 14 * 512 + 13;

class ChangeCmdTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::SetConsoleSink([](COLORREF, std::string_view) {}); }
    void TearDown() override { platform::SetConsoleSink({}); }
    void Load(const std::string& rows, const char* enable = "1")
    {
        settings_.LoadChangeCommand(
            dir_.Write("Zolt_JoinVyr_ChangeCommand.xml", std::string("<JoinVyr Enable=\"") + enable + "\">" + rows + "</JoinVyr>"));
    }

    TempDir dir_;
    CChangeCmd settings_;
};

TEST_F(ChangeCmdTest, RowsAreKeptByItemCode)
{
    Load(R"(<Change ItemCat="14" ItemIndex="13" CoinType="2" CoinValue="40" />
            <Change ItemCat="14" ItemIndex="14" CoinType="3" CoinValue="7" />)", "yes");
    EXPECT_TRUE(settings_.Enabled);
    ASSERT_EQ(settings_.Changes.size(), 2u);
    EXPECT_EQ(settings_.Changes[kJewel].CoinType, 2);
    EXPECT_EQ(settings_.Changes[kJewel].CoinValue, 40);
    Load("", "0");
    EXPECT_FALSE(settings_.Enabled);
    EXPECT_TRUE(settings_.Changes.empty());
}

TEST_F(ChangeCmdTest, ABadRowDisablesTheSettingsAndKeepsTheRowsBeforeIt)
{
    const struct
    {
        const char* bad;
    } cases[] = {
        {R"(<Change ItemCat="14" ItemIndex="13" CoinType="0" CoinValue="1" />)"}, // the same item twice
        {R"(<Change ItemCat="14" ItemIndex="14" CoinType="4" CoinValue="1" />)"}, // no such coin
        {R"(<Change ItemCat="40" ItemIndex="1" CoinType="0" CoinValue="1" />)"},   // no such item code
    };
    for (const auto& c : cases)
    {
        Load(std::string(R"(<Change ItemCat="14" ItemIndex="13" CoinType="1" CoinValue="40" />)") + c.bad +
             R"(<Change ItemCat="14" ItemIndex="14" CoinType="1" CoinValue="9" />)");
        EXPECT_FALSE(settings_.Enabled) << c.bad;
        ASSERT_EQ(settings_.Changes.size(), 1u) << c.bad;
        EXPECT_EQ(settings_.Changes[kJewel].CoinValue, 40) << c.bad;
    }
}
} // namespace
