// The event monster spawns: a window by day of the month and hour (end hour excluded) puts its copies up once,
// a killed monster comes back in its box while the window is open and is deleted after it closed, and disabled
// spots and Count 0 add nothing.
#include "world/events/world/event_mon_set_base.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

namespace
{
class EventMonSetBaseTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        spawns_ = std::make_unique<CEventMonSetBase>();
        spawns_->LoadData(Write(
            "Spawns.xml",
            "<MonsterSpawnEvent>"
            "<Spot Enable=\"0\" StartDay=\"1\" EndDay=\"31\" StartHour=\"0\" EndHour=\"24\">"
            "<Spawn Index=\"3\" MapNumber=\"0\" StartX=\"100\" StartY=\"100\" EndX=\"110\" EndY=\"110\" Count=\"5\" />"
            "</Spot>"
            "<Spot Enable=\"1\" StartDay=\"26\" EndDay=\"27\" StartHour=\"20\" EndHour=\"21\">"
            "<Spawn Index=\"2\" MapNumber=\"0\" Distance=\"4\" StartX=\"120\" StartY=\"120\" EndX=\"126\" EndY=\"126\" "
            "Dir=\"-1\" Count=\"2\" />"
            "<Spawn Index=\"3\" MapNumber=\"0\" StartX=\"120\" StartY=\"120\" EndX=\"126\" EndY=\"126\" Count=\"0\" />"
            "</Spot></MonsterSpawnEvent>"));
    }
    void TearDown() override
    {
        spawns_.reset();
        ScheduledEventTest::TearDown();
    }
    int Placed() const
    {
        int n = 0;
        for (int i = 0; i < kMonsters; ++i)
            n += gObj[i].Connected > PLAYER_EMPTY && spawns_->IsEventMonster(i) ? 1 : 0;
        return n;
    }
    int AnyPlaced() const
    {
        for (int i = 0; i < kMonsters; ++i)
            if (gObj[i].Connected > PLAYER_EMPTY && spawns_->IsEventMonster(i))
                return i;
        return -1;
    }
    std::unique_ptr<CEventMonSetBase> spawns_;
};

TEST_F(EventMonSetBaseTest, AnOpenWindowPutsItsCopiesUpOnceAndTheyRegenInTheirBox)
{
    EXPECT_EQ(spawns_->SpotCount(), 2u) << "two copies; the disabled spot and Count 0 add nothing";
    SetClock(platform::MakeLocalTime(2026, 12, 26, 19, 59, 0));
    spawns_->Run();
    EXPECT_EQ(Placed(), 0) << "before the window's hour";
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 0, 0));
    spawns_->Run();
    spawns_->Run();
    ASSERT_EQ(Placed(), 2) << "once per copy while the window stays open";
    const int index = AnyPlaced();
    const OBJECT_DATA& m = gObj[index];
    EXPECT_GE(m.X, 120);
    EXPECT_LT(m.X, 126);
    EXPECT_EQ(m.PosNum, -1);
    EXPECT_EQ(spawns_->GetMoveDistance(index), 4);

    spawns_->RegenMonster(index);
    EXPECT_TRUE(spawns_->IsEventMonster(index)) << "comes back while open";
    EXPECT_TRUE(Logged("[Event Spawn] Regen Monster"));

    SetClock(platform::MakeLocalTime(2026, 12, 26, 21, 0, 0));
    spawns_->Run();
    spawns_->RegenMonster(index);
    EXPECT_FALSE(spawns_->IsEventMonster(index)) << "the end hour is excluded: the window closed";
    EXPECT_EQ(gObj[index].Connected, PLAYER_EMPTY);
    EXPECT_TRUE(Logged("[Event Spawn] End of Regen Time -> Delete Monster"));
    EXPECT_EQ(spawns_->MonsterCount(), 1u) << "the other lives on until it dies";

    SetClock(platform::MakeLocalTime(2026, 12, 27, 20, 30, 0));
    spawns_->Run();
    EXPECT_EQ(spawns_->MonsterCount(), 3u) << "reopened: a second monster for each copy, both tracked";
}

TEST_F(EventMonSetBaseTest, AReloadDeletesEveryMonsterAndAnUnreadableFileLeavesNoSpots)
{
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 0, 0));
    spawns_->Run();
    ASSERT_EQ(Placed(), 2);
    spawns_->LoadData(files_.File("missing.xml"));
    EXPECT_EQ(Placed(), 0);
    EXPECT_EQ(spawns_->SpotCount(), 0u);
    EXPECT_TRUE(Logged("file load fail"));
    EXPECT_TRUE(Logged("[Event Spawn] Delete All Monster"));
}
} // namespace
