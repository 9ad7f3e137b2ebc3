// The VIP level table: the sample file, duplicate and wide types, broken files, night windows and the
// look-ups of a type the table does not hold.
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/vip_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
class VipTableTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& text)
    {
        const std::string path = (dir_.Path() / "VipSettings.xml").string();
        std::ofstream(path) << text;
        return path;
    }

    TempDir dir_;
    VipSystem vip_;
    LogCapture log_;
};

VIP_TYPE_DATA Window(int sh, int sm, int eh, int em)
{
    VIP_TYPE_DATA t;
    t.NightStartHour = static_cast<uint16_t>(sh);
    t.NightStartMinute = static_cast<uint16_t>(sm);
    t.NightEndHour = static_cast<uint16_t>(eh);
    t.NightEndMinute = static_cast<uint16_t>(em);
    return t;
}
} // namespace

TEST_F(VipTableTest, EmptyBeforeTheFirstLoad)
{
    EXPECT_EQ(vip_.LevelType.load(), 0);
    EXPECT_FALSE(vip_.SendRatesChangeMessage.load());
    EXPECT_EQ(vip_.GetVipName(1), "Error");
    EXPECT_EQ(vip_.GetFirstWingMixBonus(1), 0);
}

TEST_F(VipTableTest, TheSampleFileLoads)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    if (root == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    ASSERT_TRUE(vip_.LoadVipSettingsFrom(std::string(root) + "/data/Valdor/Data/VipSettings.xml"));
    EXPECT_EQ(vip_.TypeCount(), 4u);
    EXPECT_EQ(vip_.GetVipName(4), "Platinum");
    EXPECT_EQ(vip_.LevelType.load(), 0); // the sample lets every account in
    EXPECT_GT(vip_.GetThirdWingMixBonus(1), 0);
}

TEST_F(VipTableTest, FirstRecordOfATypeWinsAndTypesAreEightBits)
{
    ASSERT_TRUE(vip_.LoadVipSettingsFrom(Write(R"(<VipSystem LevelType="0x2" SendRatesChangeMessage="yes">
        <Message Day="day" Night="night" />
        <VipTypes>
            <Note Type="4" Name="Before the first Vip" />
            <Vip Type="257" Name="Wide"><ChaosBoxMixRates><Wing FirstWing="70" /></ChaosBoxMixRates></Vip>
            <Vip Type="1" Name="Second" />
            <Vip Type="2" Name="Bare" />
            <Type Type="3" Name="Named otherwise" />
        </VipTypes>
    </VipSystem>)")));
    EXPECT_EQ(vip_.LevelType.load(), 2);
    EXPECT_TRUE(vip_.SendRatesChangeMessage.load());
    // Every element from the first Vip on is a type, whatever its name; the note before it is none.
    EXPECT_EQ(vip_.TypeCount(), 3u);
    EXPECT_EQ(vip_.GetVipName(3), "Named otherwise");
    EXPECT_EQ(vip_.GetVipName(1), "Wide");
    EXPECT_EQ(vip_.GetFirstWingMixBonus(1), 70);
    EXPECT_EQ(vip_.GetCapeLordMixBonus(2), 0);
    EXPECT_EQ(vip_.DayText(), "day");
    EXPECT_NE(log_.Lines().back().find("[VIP System] Loaded 3 VIP types"), std::string::npos);
}

TEST_F(VipTableTest, ABrokenFileKeepsThePreviousTable)
{
    ASSERT_TRUE(vip_.LoadVipSettingsFrom(
        Write(R"(<VipSystem LevelType="1"><VipTypes><Vip Type="3" Name="Gold" /></VipTypes></VipSystem>)")));
    EXPECT_FALSE(vip_.LoadVipSettingsFrom(Write("<VipSystem LevelType=\"0\"><VipTypes>")));
    EXPECT_FALSE(vip_.LoadVipSettingsFrom((dir_.Path() / "missing.xml").string()));
    EXPECT_EQ(vip_.LevelType.load(), 1);
    EXPECT_EQ(vip_.GetVipName(3), "Gold");
    bool boxed = false;
    for (const std::string& l : log_.Lines())
        boxed = boxed || l.find("Error - failed to load") != std::string::npos;
    EXPECT_TRUE(boxed);
}

TEST(VipNightWindow, StartInclusiveEndExclusiveAndNoWrap)
{
    const struct
    {
        VIP_TYPE_DATA type;
        int minute;
        bool night;
    } cases[] = {
        {Window(0, 0, 6, 0), 0, true},     {Window(0, 0, 6, 0), 359, true},  {Window(0, 0, 6, 0), 360, false},
        {Window(22, 0, 6, 0), 23 * 60, false}, {Window(22, 0, 6, 0), 60, false}, {Window(5, 30, 5, 30), 330, false},
        {Window(1, 15, 2, 0), 75, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VipNightWindowHas(c.type, c.minute), c.night) << c.minute;
}

TEST_F(VipTableTest, UnknownTypesLeaveTheUserAlone)
{
    gConfigread.MonsterCount = 1;
    gConfigread.SummonMonsterCount = 1;
    gConfigread.PlayerCount = 1;
    gConfigread.FirstUserIndex = 2;
    gConfigread.TotalObjectCount = 3;
    gObjAllocateTable();
    ASSERT_TRUE(vip_.LoadVipSettingsFrom(Write(R"(<VipSystem><VipTypes>
        <Vip Type="2" Name="Silver" NightStartHour="0" NightEndHour="24" />
    </VipTypes></VipSystem>)")));
    vip_.SetUserVipType(2, 3);
    EXPECT_EQ(gObj[2].lpUserData->VipType, 0);
    vip_.SetUserVipType(2, 2);
    EXPECT_EQ(gObj[2].lpUserData->VipType, 2);
    EXPECT_EQ(gObj[2].lpUserData->VipNight, 1);
    gObjFreeTable();
}
