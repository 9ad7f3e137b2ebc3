#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"

#include "platform/local_time.h"
#include "tests/world/log_capture.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const char* const kSchedule = R"(
        <Cycle Stage="1" Day="0" Hour="0" Minute="0" />
        <Cycle Stage="2" Day="2" Hour="0" Minute="0" />
        <Cycle Stage="3" Day="3" Hour="0" Minute="0" />
        <Cycle Stage="4" Day="4" Hour="0" Minute="0" />
        <Cycle Stage="5" Day="5" Hour="0" Minute="0" />
        <Cycle Stage="6" Day="5" Hour="12" Minute="0" />
        <Cycle Stage="7" Day="5" Hour="20" Minute="0" />
        <Cycle Stage="8" Day="5" Hour="22" Minute="0" />
        <Cycle Stage="9" Day="7" Hour="0" Minute="0" />)";

std::string File(const std::string& cycleRows, const std::string& npcs = "", int days = 7)
{
    return "<CastleSiegeEvent Enable=\"1\"><CycleSettings Days=\"" + std::to_string(days) + "\">" + cycleRows +
           "</CycleSettings><NPCSettings>" + npcs + "</NPCSettings></CastleSiegeEvent>";
}

class CastleSiegeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = {gConfigread.MonsterCount, gConfigread.SummonMonsterCount, gConfigread.PlayerCount,
                  gConfigread.FirstUserIndex, gConfigread.TotalObjectCount};
        gConfigread.MonsterCount = 4;
        gConfigread.SummonMonsterCount = 1;
        gConfigread.PlayerCount = 2;
        gConfigread.FirstUserIndex = 5;
        gConfigread.TotalObjectCount = 7;
        gObjAllocateTable();
        path_ = (std::filesystem::temp_directory_path() / ("castle_siege_" + std::to_string(::getpid()) + ".xml"))
                    .string();
        g_CastleSiege.Clear();
    }

    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        platform::SetTickCountForTest(std::nullopt);
        g_CastleSiege.Clear();
        gObjFreeTable();
        std::remove(path_.c_str());
        gConfigread.MonsterCount = saved_[0];
        gConfigread.SummonMonsterCount = saved_[1];
        gConfigread.PlayerCount = saved_[2];
        gConfigread.FirstUserIndex = saved_[3];
        gConfigread.TotalObjectCount = saved_[4];
    }

    int Load(const std::string& text)
    {
        std::ofstream(path_) << text;
        g_CastleSiege.Clear();
        g_CastleSiege.DataLoadState = CASTLESIEGE_DATALOAD_1;
        return g_CastleSiege.LoadData(path_);
    }

    // A loaded schedule whose cycle started at midnight of the given day; the clock at day, hour, minute.
    void StartCycleAt(int day, int hour, int minute)
    {
        ASSERT_EQ(Load(File(kSchedule)), 1);
        cycleStart_ = platform::MakeLocalTime(2030, 3, 4);
        g_CastleSiege.CycleStartDate = cycleStart_;
        g_CastleSiege.CycleEndDate = CCastleSiege::AddToSystemTime(cycleStart_, 7, 0, 0, 0);
        g_CastleSiege.NextCycleStart = g_CastleSiege.CycleEndDate;
        platform::SetTimeForTest(CCastleSiege::AddToSystemTime(cycleStart_, day, hour, minute, 0));
        ticks_ = 1000;
        platform::SetTickCountForTest(ticks_);
    }

    // The test clock moves on by the milliseconds; the siege steps every 100 ms like its timer.
    void Advance(int64_t msec)
    {
        for (int64_t done = 0; done < msec; done += 100)
        {
            ticks_ += 100;
            platform::SetTickCountForTest(ticks_);
            if (ticks_ % 1000 == 0)
                platform::SetTimeForTest(platform::Now() + 1);
            g_CastleSiege.Run();
        }
    }

    std::array<int, 5> saved_{};
    std::string path_;
    std::time_t cycleStart_ = 0;
    uint64_t ticks_ = 0;
};

TEST_F(CastleSiegeTest, AFileWithABrokenScheduleOrNpcListLoadsNothing)
{
    struct Case
    {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"a state twice", File(R"(<Cycle Stage="1" Day="0"/><Cycle Stage="1" Day="1"/>)")},
        {"REGMARK before REGSIEGE in time", File(R"(<Cycle Stage="1" Day="2"/><Cycle Stage="3" Day="1"/>)")},
        {"two states at one minute", File(R"(<Cycle Stage="1" Day="1"/><Cycle Stage="3" Day="1"/>)")},
        {"two states at one minute, the later listed first", File(R"(<Cycle Stage="3" Day="1"/><Cycle Stage="1" Day="1"/>)")},
        {"no cycle length", File(kSchedule, "", 0)},
        {"a negative life", File(kSchedule, R"(<NPC Index="277" Number="1" MaxHP="-1" StartX="1" StartY="1"/>)")},
        {"one NPC key twice", File(kSchedule, R"(<NPC Index="277" Number="1" MaxHP="5" StartX="1" StartY="1"/>
                                                <NPC Index="277" Number="65537" MaxHP="5" StartX="1" StartY="1"/>)")},
        {"not XML", "<CastleSiegeEvent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.file), 0);
        EXPECT_EQ(g_CastleSiege.FileDataLoadOK, 0);
        CsLock lock(g_CastleSiege.ScheduleLock);
        EXPECT_TRUE(g_CastleSiege.ScheduleRows.empty());
    }
}

TEST_F(CastleSiegeTest, TheSampleFileLoadsWithTheGapsBetweenItsStates)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    std::ifstream sample(std::string(root != nullptr ? root : ".") + "/data/Data/Events/CastleSiege.xml");
    ASSERT_TRUE(sample.good());
    const std::string text((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Load(text), 1);
    EXPECT_EQ(g_CastleSiege.CastleSiegeCycle, 7);
    EXPECT_EQ(g_CastleSiege.GetStateGapSeconds(CASTLESIEGE_STATE_REGSIEGE), 2 * 86400);
    EXPECT_EQ(g_CastleSiege.GetStateGapSeconds(CASTLESIEGE_STATE_STARTSIEGE), 2 * 3600);
    EXPECT_EQ(g_CastleSiege.GetStateGapSeconds(CASTLESIEGE_STATE_ENDCYCLE), 0);
    EXPECT_EQ(g_CastleSiege.GetStateGapSeconds(42), -1);
    CsLock lock(g_CastleSiege.NpcLock);
    ASSERT_EQ(g_CastleSiege.NpcRecords.size(), 6u);
    EXPECT_EQ(g_CastleSiege.NpcRecords[0].bNPC_STORED, 1);
    EXPECT_EQ(g_CastleSiege.NpcRecords[0].iNPC_HP, 1000000);
    EXPECT_EQ(g_CastleSiege.Upgrades.statueDefenseValue[3], 550);
}

TEST_F(CastleSiegeTest, AStartFindsTheStateOfTheScheduleAndGivesTheBattleFifteenMinutes)
{
    struct Case
    {
        const char* what;
        int day, hour, minute;
        int state;
        int32_t leftMsec;
    };
    const Case cases[] = {
        {"the registration days", 1, 10, 0, CASTLESIEGE_STATE_REGSIEGE, 14 * 3600 * 1000},
        {"inside the battle", 5, 21, 0, CASTLESIEGE_STATE_READYSIEGE, 900000},
        {"20 minutes before it", 5, 19, 40, CASTLESIEGE_STATE_READYSIEGE, 20 * 60000},
        {"10 minutes before it", 5, 19, 50, CASTLESIEGE_STATE_READYSIEGE, 900000},
        {"after it", 5, 23, 0, CASTLESIEGE_STATE_ENDSIEGE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartCycleAt(c.day, c.hour, c.minute);
        ASSERT_EQ(g_CastleSiege.CheckSync(), 1);
        EXPECT_EQ(g_CastleSiege.State, c.state);
        if (c.state != CASTLESIEGE_STATE_ENDSIEGE)
        {
            EXPECT_EQ(g_CastleSiege.StateLeftMsec, c.leftMsec);
        }
    }
}

// The state's countdown every second and the time left every 3 s go to the log file; the console shows them only
// at the detail setting.
TEST_F(CastleSiegeTest, TheCountdownLinesReachTheConsoleOnlyAtTheDetailSetting)
{
    StartCycleAt(1, 10, 0);
    ASSERT_EQ(g_CastleSiege.CheckSync(), 1);
    ASSERT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_REGSIEGE);
    g_CastleSiege.SiegeRunning = 1;
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "quiet");
        gLog.SetConsoleDetail(shown);
        LogCapture console;
        Advance(4000);
        for (const char* line : {"RUN ProcState_REGSIEGE()\tLEFT-MSEC:", "LEFT : SEC("})
        {
            EXPECT_EQ(console.Contains(line), shown) << line;
            EXPECT_TRUE(RingHolds(line)) << line;
        }
    }
    gLog.SetConsoleDetail(false);
}

TEST_F(CastleSiegeTest, ABattleWithoutAttackersIsSkippedAndTheOwnerKeepsTheCastle)
{
    StartCycleAt(5, 19, 59);
    ASSERT_EQ(g_CastleSiege.CheckSync(), 1);
    ASSERT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_READYSIEGE);
    g_CastleSiege.SiegeRunning = 1;
    g_CastleSiege.CastleOwned = 1;
    std::strcpy(g_CastleSiege.OwnerGuild, "Keepers");
    g_CastleSiege.StateLeftMsec = 3000;
    Advance(5000);
    EXPECT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_ENDSIEGE);
    EXPECT_EQ(g_CastleSiege.BattleEnded, 1);
    EXPECT_STREQ(g_CastleSiege.OwnerGuild, "Keepers");
}

TEST_F(CastleSiegeTest, TheTestClockRunsABattleAndTheCrownHolderTakesTheCastle)
{
    StartCycleAt(5, 19, 59);
    ASSERT_EQ(g_CastleSiege.CheckSync(), 1);
    g_CastleSiege.SiegeRunning = 1;
    // The ranked registrations: equal scores rank by the larger sequence number.
    g_CastleSiege.RankRegisteredGuilds({{"Early", 2, 10, 40, 1}, {"Late", 2, 10, 40, 2}, {"Small", 0, 1, 0, 3},
                                        {"Fourth", 0, 0, 0, 4}});
    {
        CsLock lock(g_CastleSiege.TotalGuildLock);
        ASSERT_EQ(g_CastleSiege.TotalGuilds.size(), 3u);
        EXPECT_EQ(g_CastleSiege.TotalGuilds["Late"].iCSGUID, 2);
        EXPECT_EQ(g_CastleSiege.TotalGuilds["Early"].iCSGUID, 3);
        EXPECT_EQ(g_CastleSiege.TotalGuilds["Small"].iCSGUID, 4);
        EXPECT_EQ(g_CastleSiege.TotalGuilds["Late"].iSCORE, 2 * 5 + 10 + 10);
    }
    g_CastleSiege.StateLeftMsec = 2000;
    Advance(3000);
    ASSERT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_STARTSIEGE);
    EXPECT_GT(g_CastleSiege.StateLeftMsec, 2 * 3600 * 1000 - 2000);
    std::strcpy(g_CastleSiege.CrownHolderGuild, "Late");
    g_CastleSiege.SwapDefendingSide(2);
    g_CastleSiege.StateLeftMsec = 1500;
    Advance(3000);
    EXPECT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_ENDSIEGE);
    EXPECT_EQ(g_CastleSiege.CastleOwned, 1);
    EXPECT_STREQ(g_CastleSiege.OwnerGuild, "Late");
    // The cycle ends at midnight of its last day and the next one begins in REGSIEGE, a cycle later.
    const std::time_t oldStart = g_CastleSiege.CycleStartDate;
    g_CastleSiege.StateLeftMsec = 1000;
    Advance(2500);
    EXPECT_EQ(g_CastleSiege.State, CASTLESIEGE_STATE_REGSIEGE);
    EXPECT_EQ(g_CastleSiege.CycleStartDate, CCastleSiege::AddToSystemTime(oldStart, 7, 0, 0, 0));
    EXPECT_EQ(g_CastleSiege.BattleEnded, 0);
}

TEST(CastleSiegeSyncTest, TheTributeStaysBelowTheCapAndKeepsWhatCameAfterTheSend)
{
    CCastleSiegeSync sync;
    sync.TributeMoney = 1999999000;
    sync.AddTributeMoney(2000);
    EXPECT_EQ(sync.TributeMoney.load(), 1999999000);
    sync.AddTributeMoney(1000);
    EXPECT_EQ(sync.TributeMoney.load(), 2000000000);
    sync.TributeMoney = -5;
    sync.AddTributeMoney(0);
    EXPECT_EQ(sync.TributeMoney.load(), 0);

    // Nothing waiting: the counter does not run.
    sync.SendTributeMoney();
    EXPECT_EQ(sync.TributeSeconds, 0);
    sync.AddTributeMoney(500);
    for (int second = 0; second < 180; ++second)
        sync.SendTributeMoney();
    EXPECT_EQ(sync.TributeMoney.load(), 0);
    EXPECT_EQ(sync.TributeInFlight.load(), 500);
    sync.AddTributeMoney(70); // a shop's tax while the answer is on its way
    sync.TributeAnswered(1);
    EXPECT_EQ(sync.TributeMoney.load(), 70);
    EXPECT_EQ(sync.TributeInFlight.load(), 0);
    // A failed store gives the money back to the tribute.
    for (int second = 0; second < 180; ++second)
        sync.SendTributeMoney();
    sync.TributeAnswered(0);
    EXPECT_EQ(sync.TributeMoney.load(), 70);
}
}
