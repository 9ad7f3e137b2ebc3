#include "world/events/siege/tvt_event.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/base/config_read.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string TvTFile(const std::string& events, const std::string& limits = "")
{
    return "<TvTEvent Enable=\"1\"><NPC NpcID=\"258\"><Info Map=\"0\" CoordX=\"146\" CoordY=\"140\" Dir=\"1\" "
           "UseBlockZone=\"0\" /></NPC><Schedule><Time Index=\"0\" Year=\"-1\" Month=\"-1\" Day=\"-1\" "
           "DayOfWeek=\"-1\" Hour=\"20\" Minute=\"0\" Second=\"0\" /><Time Index=\"12\" Year=\"-1\" Month=\"-1\" "
           "Day=\"-1\" DayOfWeek=\"-1\" Hour=\"20\" Minute=\"0\" Second=\"0\" /></Schedule><Event>" +
           events + "</Event><Requirement ReqItemID=\"0\" ReqItemLvl=\"0\" ReqItemCount=\"0\">" + limits +
           "</Requirement></TvTEvent>";
}

const char* const kArena = "<Info Index=\"0\" Name=\"Meadow Arena\" AlarmTime=\"1\" StandTime=\"0\" EventTime=\"0\" "
                           "CloseTime=\"0\" EventMap=\"0\" WaitingGate=\"0\" BluTeamGate=\"0\" RedTeamGate=\"0\" />";
} // namespace

class TvTEventTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_TEAM_VS_TEAM, 1);
        g_TvTEvent = CTvTEvent{};
    }
    void TearDown() override
    {
        g_TvTEvent = CTvTEvent{};
        ScheduledEventTest::TearDown();
    }
    void Load(const std::string& xml)
    {
        g_TvTEvent.LoadData(Write("TvTEvent.xml", xml));
        g_TvTEvent.Init();
    }
    TvTArena& Arena() { return g_TvTEvent.Arenas[0]; }
};

TEST_F(TvTEventTest, RowsWithABadIndexOrALongNameAreRefused)
{
    Load(TvTFile(std::string("<Info Index=\"10\" Name=\"Far\" />") +
                 "<Info Index=\"1\" Name=\"A name of more than thirty-one chars\" AlarmTime=\"3\" />" + kArena));
    EXPECT_EQ(Arena().Name, "Meadow Arena");
    EXPECT_TRUE(g_TvTEvent.Arenas[1].Name.empty());
    EXPECT_EQ(g_TvTEvent.Arenas[1].AlarmTime, 0);
    EXPECT_EQ(Arena().Frame.Schedule.size(), 1u) << "the row of arena 12 is dropped";
    EXPECT_TRUE(Logged("[TvTEvent] row with Index 12 refused (0-9)"));
}

TEST_F(TvTEventTest, ALevelRefusalKeepsThePlayerOutAndTheRoundScoresOnlyOpponents)
{
    Load(TvTFile(kArena, "<Info Index=\"0\" MinLevel=\"10\" MaxLevel=\"-1\" MinReset=\"-1\" MaxReset=\"-1\" "
                         "MinGrandReset=\"-1\" MaxGrandReset=\"-1\" />"));
    ASSERT_EQ(Arena().Frame.State, TVT_STATE_CLOSED);
    OBJECT_DATA& low = User(kFirstUser, "Low", 0, 140, 140);
    low.Level = 5;
    OBJECT_DATA& blue = User(kFirstUser + 1, "Blue", 0, 141, 140);
    blue.Level = 20;
    OBJECT_DATA& red = User(kFirstUser + 2, "Red", 0, 142, 140);
    red.Level = 20;
    OBJECT_DATA& blue2 = User(kFirstUser + 3, "Blue2", 0, 143, 140);
    blue2.Level = 20;
    Seconds(g_TvTEvent, 1); // the alarm window opens (20:00 is ten seconds away)
    ASSERT_EQ(Arena().RegistrationOpen, 1);

    EXPECT_FALSE(g_TvTEvent.NpcTalk(low.m_Index));
    EXPECT_EQ(Arena().PlayerCount, 0);
    for (OBJECT_DATA* p : {&blue, &red, &blue2})
        EXPECT_TRUE(g_TvTEvent.NpcTalk(p->m_Index));
    EXPECT_FALSE(g_TvTEvent.NpcTalk(blue.m_Index)) << "registered once";

    Arena().EventTime = 5;
    Seconds(g_TvTEvent, 12); // start, no stand time: the teams are drawn and the match plays
    ASSERT_EQ(Arena().Frame.State, TVT_STATE_PLAYING);
    EXPECT_EQ(g_TvTEvent.IsPlayingTvTUser(blue.m_Index), 1);
    EXPECT_TRUE(g_TvTEvent.CheckTeamAttack(blue.m_Index, blue2.m_Index)) << "slots 0 and 2 are both blue";
    EXPECT_FALSE(g_TvTEvent.CheckTeamAttack(blue.m_Index, red.m_Index));
    EXPECT_FALSE(g_TvTEvent.CheckTeamAttack(blue.m_Index, low.m_Index)) << "left to the other rules";

    g_TvTEvent.ProcessUserDie(&blue2, &blue);
    g_TvTEvent.ProcessUserDie(&red, &blue);
    EXPECT_EQ(Arena().BlueScore, 1) << "a kill within one team scores nothing";
    EXPECT_EQ(Arena().RedScore, 0);
    EXPECT_EQ(Arena().Find(blue.m_Index)->Kills, 2);
}

TEST_F(TvTEventTest, APlayerWhoLeavesTheMapIsDroppedAndTheLastOneClosesTheMatch)
{
    Load(TvTFile(kArena));
    OBJECT_DATA& a = User(kFirstUser, "A", 0, 140, 140);
    OBJECT_DATA& b = User(kFirstUser + 1, "B", 0, 141, 140);
    Seconds(g_TvTEvent, 1);
    ASSERT_TRUE(g_TvTEvent.NpcTalk(a.m_Index));
    ASSERT_TRUE(g_TvTEvent.NpcTalk(b.m_Index));
    Arena().EventTime = 5;
    Seconds(g_TvTEvent, 12);
    ASSERT_EQ(Arena().Frame.State, TVT_STATE_PLAYING);
    Place(b, 1, 100, 100);
    Seconds(g_TvTEvent, 1);
    EXPECT_EQ(Arena().Frame.State, TVT_STATE_CLOSING);
    EXPECT_EQ(Arena().PlayerCount, 1);
}

TEST_F(TvTEventTest, APlayerRefusedByALimitKeepsTheEntryItems)
{
    Load(TvTFile(kArena, "<Info Index=\"0\" MinLevel=\"10\" MaxLevel=\"-1\" MinReset=\"-1\" MaxReset=\"-1\" "
                         "MinGrandReset=\"-1\" MaxGrandReset=\"-1\" />"));
    Arena().ReqItemID = 7181;
    Arena().ReqItemCount = 1;
    OBJECT_DATA& low = User(kFirstUser, "Low", 0, 140, 140);
    ASSERT_NE(low.pInventory, nullptr);
    low.pInventory[12].m_Code = 7181;
    low.pInventory[12].m_Level = 0;
    Seconds(g_TvTEvent, 1);
    low.Level = 5;
    EXPECT_FALSE(g_TvTEvent.NpcTalk(low.m_Index));
    EXPECT_EQ(low.pInventory[12].m_Code, 7181) << "the item is taken only once the limits pass";
    low.Level = 20;
    EXPECT_TRUE(g_TvTEvent.NpcTalk(low.m_Index));
    EXPECT_FALSE(low.pInventory[12].IsItem());
}
