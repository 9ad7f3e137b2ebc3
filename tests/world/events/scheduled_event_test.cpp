// The scheduled-event frame driven by a set clock: the schedule rows it reads, the next start, the two-state
// tick with its notices and object, and the box positions; the Medusa event is the frame's plainest member.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/world/medusa_event.h"

#include <pugixml.hpp>

namespace
{
class FrameTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(561, "Medusa"));
        Switch(EVENT_SWITCH_MEDUSA, 1);
        g_MedusaEvent = CMedusaEvent();
    }
    void TearDown() override
    {
        DeleteEventObject(g_MedusaEvent.ObjectIndex);
        g_MedusaEvent = CMedusaEvent();
        ScheduledEventTest::TearDown();
    }
    void LoadMedusa(const std::string& attributes, const std::string& rows)
    {
        g_MedusaEvent.LoadData(Write("MedusaEvent.xml", "<MedusaEvent " + attributes + "><Schedule>" + rows +
                                                            "</Schedule></MedusaEvent>"));
    }
};

TEST_F(FrameTest, ScheduleRowsWithAFieldOutOfRangeAreLeftOutWithALogLine)
{
    struct Case
    {
        const char* row;
        bool kept;
    };
    const Case cases[] = {
        {R"(<Time Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" />)", true},
        {R"(<Time Year="2030" Month="12" Day="31" DayOfWeek="7" Hour="23" Minute="59" Second="59" />)", true},
        // Absent fields read 0, outside the ranges of Year, Month, Day and DayOfWeek.
        {R"(<Time Hour="20" Minute="0" Second="0" />)", false},
        {R"(<Time Year="-1" Month="13" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" />)", false},
        {R"(<Time Year="-1" Month="-1" Day="-1" DayOfWeek="8" Hour="20" Minute="0" Second="0" />)", false},
        {R"(<Time Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="24" Minute="0" Second="0" />)", false},
        {R"(<Time Year="1899" Month="-1" Day="-1" DayOfWeek="-1" Hour="1" Minute="0" Second="0" />)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((std::string("<Schedule>") + c.row + "</Schedule>").c_str()));
        const int before = LoggedCount("[Test] schedule row refused");
        EXPECT_EQ(event_xml::Schedule(doc.child("Schedule"), "Time", "[Test]").size(), c.kept ? 1u : 0u);
        EXPECT_EQ(LoggedCount("[Test] schedule row refused"), before + (c.kept ? 0 : 1));
    }
}

TEST_F(FrameTest, TheEarliestRowGivesTheNextStartAndAnEventWithoutOneStaysOff)
{
    struct Case
    {
        const char* name;
        std::string rows;
        int state;
        int secondsLeft;
    };
    const Case cases[] = {
        {"every day at 20:00", TimeRow("Time", 20, 0, 0), 1, 10},
        {"every hour on the hour", TimeRow("Time", -1, 0, 0), 1, 10},
        {"the earlier of two rows", TimeRow("Time", 21, 0, 0) + TimeRow("Time", 19, 59, 55), 1, 5},
        {"now itself is taken", TimeRow("Time", 19, 59, 50), 1, 0},
        {"Sundays only", TimeRow("Time", 20, 0, 0, 1), 1, 24 * 3600 + 10},
        {"a date gone by", R"(<Time Year="2020" Month="1" Day="1" DayOfWeek="-1" Hour="0" Minute="0" Second="0" />)",
         0, 0},
        {"no rows", "", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadMedusa(R"(Enable="1" EventTime="1")", c.rows);
        g_MedusaEvent.SecondsLeft = 0;
        g_MedusaEvent.Init();
        EXPECT_EQ(g_MedusaEvent.State, c.state);
        EXPECT_EQ(g_MedusaEvent.SecondsLeft, c.secondsLeft);
        if (c.state == 1)
        {
            EXPECT_EQ(g_MedusaEvent.TargetTime, clock_ + c.secondsLeft);
        }
    }
}

TEST_F(FrameTest, TheSwitchOfTheRoleAndEnableBothDecide)
{
    struct Case
    {
        uint8_t sw;
        const char* enable;
        uint8_t enabled;
        int state;
    };
    const Case cases[] = {{1, "1", 1, 1}, {1, "0", 0, 0}, {0, "1", 0, 0}, {1, "yes", 1, 1}, {1, "no", 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.enable) + " switch " + std::to_string(c.sw));
        Switch(EVENT_SWITCH_MEDUSA, c.sw);
        g_MedusaEvent.State = 0;
        LoadMedusa(std::string("Enable=\"") + c.enable + "\" EventTime=\"1\"", TimeRow("Time", 20, 0, 0));
        g_MedusaEvent.Init();
        EXPECT_EQ(g_MedusaEvent.Enable, c.enabled);
        EXPECT_EQ(g_MedusaEvent.State, c.state);
    }
}

// The whole run with the clock: nothing for ten seconds, then the boss with its notice at 20:00:00, the end
// notice a minute later with the boss gone, and the next start tomorrow.
TEST_F(FrameTest, TheBossComesAtItsTimeWithItsNoticeAndGoesAtTheEnd)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    LoadMedusa(R"(Enable="1" EventTime="1")", TimeRow("Time", 20, 0, 0));
    g_MedusaEvent.Init();
    ClearSent();

    Seconds(g_MedusaEvent, 9);
    EXPECT_EQ(g_MedusaEvent.State, 1);
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, -1);
    EXPECT_TRUE(NoticesTo(player.m_Index).empty());

    Seconds(g_MedusaEvent, 1);
    ASSERT_EQ(g_MedusaEvent.State, 2);
    ASSERT_EQ(FramesTo(player.m_Index, 0xC1, 0x0D), std::vector<std::vector<uint8_t>>{NoticeBytes("Medusa rises.")});
    const int boss = g_MedusaEvent.ObjectIndex;
    ASSERT_GE(boss, 0);
    EXPECT_EQ(gObj[boss].Class, 561);
    EXPECT_EQ(gObj[boss].MapNumber, 56);
    EXPECT_EQ(gObj[boss].PosNum, -1);
    EXPECT_TRUE(Logged("[Medusa Event] Spawned in: Swamp of Calmess("));

    Seconds(g_MedusaEvent, 59);
    EXPECT_EQ(g_MedusaEvent.State, 2);
    Seconds(g_MedusaEvent, 1);
    EXPECT_EQ(g_MedusaEvent.State, 1);
    EXPECT_EQ(NoticesTo(player.m_Index), (std::vector<std::string>{"Medusa rises.", "Medusa sinks."}));
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, -1);
    EXPECT_NE(gObj[boss].Connected, PLAYER_PLAYING);
    EXPECT_EQ(g_MedusaEvent.TargetTime, platform::MakeLocalTime(2026, 12, 27, 20, 0, 0));
}

TEST_F(FrameTest, TheTickActsOnceASecondAndALateStartStillRunsOnce)
{
    LoadMedusa(R"(Enable="1" EventTime="0")", TimeRow("Time", 20, 0, 0));
    g_MedusaEvent.Init();
    // Less than a second after the last acting tick: nothing is recomputed.
    g_MedusaEvent.SecondsLeft = 12345;
    Advance(999);
    g_MedusaEvent.Run();
    EXPECT_EQ(g_MedusaEvent.SecondsLeft, 12345);

    // The tick held up a minute past the start: the run comes once, and duration 0 ends it a second later.
    SetClock(clock_ + 70);
    Advance(1000);
    g_MedusaEvent.Run();
    EXPECT_EQ(g_MedusaEvent.State, 2);
    Seconds(g_MedusaEvent, 1);
    EXPECT_EQ(g_MedusaEvent.State, 1);
    EXPECT_EQ(g_MedusaEvent.TargetTime, platform::MakeLocalTime(2026, 12, 27, 20, 0, 0));
}

TEST_F(FrameTest, RespawnModeBringsTheBossBackAfterItsRegenTime)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    LoadMedusa(R"(Enable="1" RespawnDieBossType="1" BossRegenTime="1")", "");
    g_MedusaEvent.MedusaBossInit();
    const int boss = g_MedusaEvent.ObjectIndex;
    ASSERT_GE(boss, 0);
    // A second start (a reload) puts up no second boss but announces it again.
    g_MedusaEvent.MedusaBossInit();
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, boss);
    EXPECT_EQ(NoticesTo(player.m_Index), (std::vector<std::string>{"Medusa rises.", "Medusa rises."}));

    g_MedusaEvent.SetMedusaRegenTime();
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, -1);
    EXPECT_EQ(g_MedusaEvent.RegenPending, 1);
    Advance(60000);
    g_MedusaEvent.CheckRegen();
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, -1) << "exactly the regen time is not more than it";
    Advance(10000);
    g_MedusaEvent.CheckRegen();
    EXPECT_GE(g_MedusaEvent.ObjectIndex, 0);
    EXPECT_EQ(g_MedusaEvent.RegenPending, 0);
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "Medusa rises.");
}

TEST_F(FrameTest, ADeathInScheduledModeLeavesTheBossToTheEndOfTheRun)
{
    LoadMedusa(R"(Enable="1" EventTime="5")", TimeRow("Time", 19, 59, 50));
    g_MedusaEvent.Init();
    Seconds(g_MedusaEvent, 1);
    ASSERT_EQ(g_MedusaEvent.State, 2);
    const int boss = g_MedusaEvent.ObjectIndex;
    g_MedusaEvent.SetMedusaRegenTime();
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, boss);
    EXPECT_EQ(g_MedusaEvent.RegenPending, 0);
}

TEST_F(FrameTest, ARoleWithoutTheSwitchPutsUpNoBossInEitherMode)
{
    Switch(EVENT_SWITCH_MEDUSA, 0);
    LoadMedusa(R"(Enable="1" RespawnDieBossType="1")", "");
    g_MedusaEvent.MedusaBossInit();
    EXPECT_EQ(g_MedusaEvent.Enable, 0);
    EXPECT_EQ(g_MedusaEvent.ObjectIndex, -1);
}

TEST_F(FrameTest, BoxPositionsStayInsideTheBoxAndRefuseWhatHasNoCell)
{
    int16_t x = -1, y = -1;
    EXPECT_FALSE(GetRandomPositionInMapBox(117, 10, 10, 20, 20, x, y));
    // A box of no width or height has no cell (and must not divide by zero).
    EXPECT_FALSE(GetRandomFreePositionInBox(0, 10, 10, 10, 20, x, y));
    EXPECT_FALSE(GetRandomFreePositionInBox(0, 10, 10, 20, 10, x, y));
    EXPECT_EQ(x, -1);
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(GetRandomPositionInMapBox(0, 100, 100, 102, 103, x, y));
        EXPECT_TRUE(x >= 100 && x < 102 && y >= 100 && y < 103) << x << "," << y;
    }
}
}
