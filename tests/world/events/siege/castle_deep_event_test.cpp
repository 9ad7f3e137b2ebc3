#include "world/events/siege/castle_deep_event.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "tests/world/log_capture.h"
#include "world/base/config_read.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string DeepFile(const std::string& schedule, const std::string& types, const std::string& waves,
                     const std::string& members)
{
    return "<LorenDeepEvent Enable=\"1\"><Schedule>" + schedule + "</Schedule><AssaultTypeSettings>" + types +
           "</AssaultTypeSettings><AssaultGroupSettings>" + waves + "</AssaultGroupSettings><AssaultGroupMember>" +
           members + "</AssaultGroupMember></LorenDeepEvent>";
}
} // namespace

class CastleDeepEventTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
        Switch(EVENT_SWITCH_CASTLE_ASSAULT, 1);
        Reset();
    }
    void TearDown() override
    {
        Reset();
        ScheduledEventTest::TearDown();
    }
    static void Reset()
    {
        CCastleDeepEvent& e = g_CastleDeepEvent;
        e.Enable = 0;
        e.State = 0;
        e.Schedule.clear();
        e.Types.clear();
        e.Rates.clear();
        e.WavesByType.clear();
        e.MembersByType.clear();
        e.PendingWaves.clear();
    }
    void Load(const std::string& xml) { g_CastleDeepEvent.LoadData(Write("LorenDeep.xml", xml)); }
};

TEST_F(CastleDeepEventTest, TheNextStartIsTheFirstLaterRowOrTomorrowsFirst)
{
    // The clock stands at 19:59:50.
    struct Case
    {
        const char* what;
        std::string rows;
        int minutes; // whole minutes left
    };
    const Case cases[] = {
        {"a row of the current minute is passed over", "<Start Hour=\"19\" Minute=\"59\" /><Start Hour=\"21\" Minute=\"0\" />",
         60},
        {"the earliest later row wins", "<Start Hour=\"23\" Minute=\"0\" /><Start Hour=\"20\" Minute=\"30\" />", 30},
        {"none later: tomorrow's first", "<Start Hour=\"8\" Minute=\"0\" /><Start Hour=\"6\" Minute=\"0\" />", 600},
    };
    for (const Case& c : cases)
    {
        Load(DeepFile(c.rows, "", "", ""));
        g_CastleDeepEvent.SyncStartTime();
        EXPECT_EQ(g_CastleDeepEvent.TimeCounter / 60000, c.minutes) << c.what;
    }
}

TEST_F(CastleDeepEventTest, RowsOfUndeclaredTypesAndEmptyBoxesAreDroppedAndAGroupKeepsItsFirstWave)
{
    Load(DeepFile("<Start Hour=\"21\" Minute=\"0\" />", "<Assault Type=\"1\" AppearanceRate=\"100\" />",
                  "<Assault Type=\"1\" MonsterGroup=\"0\" SpawnTime=\"3\" /><Assault Type=\"1\" MonsterGroup=\"0\" "
                  "SpawnTime=\"7\" /><Assault Type=\"2\" MonsterGroup=\"1\" SpawnTime=\"0\" />",
                  "<Assault Type=\"1\" MonsterGroup=\"0\" MonsterIndex=\"6\" MonsterCount=\"2\" StartX=\"10\" "
                  "StartY=\"10\" EndX=\"20\" EndY=\"20\" /><Assault Type=\"1\" MonsterGroup=\"0\" MonsterIndex=\"6\" "
                  "MonsterCount=\"2\" StartX=\"20\" StartY=\"10\" EndX=\"20\" EndY=\"30\" />"));
    EXPECT_EQ(g_CastleDeepEvent.WavesByType.count(2), 0u) << "type 2 was never declared";
    EXPECT_EQ(g_CastleDeepEvent.MembersByType[1].size(), 1u) << "a box without width is refused";
    g_CastleDeepEvent.StartAssault();
    ASSERT_EQ(g_CastleDeepEvent.PendingWaves.size(), 1u);
    EXPECT_EQ(g_CastleDeepEvent.PendingWaves[0], 3);
}

TEST_F(CastleDeepEventTest, EveryRateZeroFailsAfterItsDrawsAndTheEndIsLoggedOnce)
{
    Load(DeepFile("<Start Hour=\"21\" Minute=\"0\" />", "<Assault Type=\"0\" AppearanceRate=\"0\" />", "", ""));
    g_CastleDeepEvent.State = 1;
    g_CastleDeepEvent.SetState(2);
    EXPECT_EQ(g_CastleDeepEvent.State, 0);
    EXPECT_TRUE(Logged("[CastleDeep Event] Start Fail - bDoStart == FALSE"));

    // A type without waves plays nothing, waits ten minutes and closes with one end line.
    Load(DeepFile("<Start Hour=\"21\" Minute=\"0\" />", "<Assault Type=\"0\" AppearanceRate=\"100\" />", "", ""));
    g_CastleDeepEvent.State = 1;
    g_CastleDeepEvent.SetState(2);
    ASSERT_EQ(g_CastleDeepEvent.State, 2);
    for (int s = 0; s < 602; ++s)
    {
        Advance(1000);
        g_CastleDeepEvent.Run();
    }
    EXPECT_EQ(g_CastleDeepEvent.State, 1);
    EXPECT_EQ(LoggedCount("[CastleDeep Event] - Event Ended"), 1);
}

// The countdown to the next start, every second, goes to the log file; the console shows it only at the detail
// setting.
TEST_F(CastleDeepEventTest, TheCountdownLineReachesTheConsoleOnlyAtTheDetailSetting)
{
    Load(DeepFile("<Start Hour=\"21\" Minute=\"0\" />", "<Assault Type=\"0\" AppearanceRate=\"100\" />", "", ""));
    g_CastleDeepEvent.SetState(1);
    ASSERT_EQ(g_CastleDeepEvent.State, 1);
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "quiet");
        gLog.SetConsoleDetail(shown);
        LogCapture console;
        for (int s = 0; s < 3; ++s)
        {
            Advance(1000);
            g_CastleDeepEvent.Run();
        }
        EXPECT_EQ(console.Contains(" [CastleDeep Event] ProcState_Closed()\tLEFT-MIN:"), shown);
        EXPECT_TRUE(RingHolds(" [CastleDeep Event] ProcState_Closed()\tLEFT-MIN:"));
    }
    gLog.SetConsoleDetail(false);
}
