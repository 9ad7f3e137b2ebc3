#include "platform/ticks.h"
#include "storage/core/server_info_displayer.h"

#include <gtest/gtest.h>

TEST(TServerInfoDisplayer, StandbyAfterAMinuteWithoutFramesAndActiveAgainOnTheNext)
{
    TServerInfoDisplayer band;
    platform::SetTickCountForTest(100000);
    band.OnFrame();
    EXPECT_EQ(band.ModeText(), "[- Active -]");
    platform::SetTickCountForTest(160000);
    band.CheckTraffic();
    EXPECT_TRUE(band.Traffic()) << "exactly a minute is not more than a minute";
    platform::SetTickCountForTest(160001);
    band.CheckTraffic();
    EXPECT_FALSE(band.Traffic());
    EXPECT_EQ(band.ModeText(), "[- Standby -]");
    band.OnFrame();
    band.CheckTraffic();
    EXPECT_EQ(band.ModeText(), "[- Active -]");
    platform::SetTickCountForTest(std::nullopt);

    EXPECT_EQ(band.ErrorText(), "");
    band.SetSqlError();
    EXPECT_NE(band.ErrorText().find("ERROR: SQLSTATE error detected."), std::string::npos);
    band.ClearSqlError();
    EXPECT_FALSE(band.SqlError());
}
