// The dated event table and the invasions it starts: rows fire once a day at their minute (twice for two equal
// rows), a new date re-arms them; the monster attack puts its bosses and their followers up; the golden invasion
// announces its Dercons' map and tells that map's players while one lives there; the red dragons are announced,
// come three seconds later and leave after five minutes.
#include "world/events/world/attack_event.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_management.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class DatedInvasionsTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(44, "Dragon") + MonsterRow(53, "Titan") + MonsterRow(54, "Guard") + MonsterRow(55, "Soldier") +
                     MonsterRow(56, "Guard2") + MonsterRow(78, "Goblin") + MonsterRow(79, "Dercon"));
        Write("Texts.xml", "<Language><Message><Msg ID=\"64\" Text=\"Dercon in %s!\" />"
                           "<Msg ID=\"63\" Text=\"dragons come\" /></Message>"
                           "<Map><Msg ID=\"0\" Text=\"Town\" /></Map></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
        const std::string row = "MapNumber1=\"0\" MapNumber2=\"255\" MapNumber3=\"255\" MapNumber4=\"255\" "
                                "Distance=\"5\" StartX=\"100\" StartY=\"100\" EndX=\"120\" EndY=\"120\" Dir=\"2\" ";
        attack_.LoadData(Write("Attack.xml", "<AttackEvent><Spawn Index=\"53\" " + row + "Count=\"2\" />"
                                             "<Spawn Index=\"54\" " + row + "Count=\"2\" />"
                                             "<Spawn Index=\"55\" " + row + "Count=\"1\" /></AttackEvent>"));
        golden_.LoadFrom(Write("Golden.xml", "<GoldenInvasion><Spot><Spawn Index=\"78\" " + row + "Count=\"2\" />"
                                             "<Spawn Index=\"79\" " + row + "Count=\"2\" /></Spot></GoldenInvasion>"));
    }
    void TearDown() override
    {
        attack_.ClearMonsters();
        golden_.ClearMonsters();
        ScheduledEventTest::TearDown();
    }
    int Count(int monsterClass) const
    {
        int n = 0;
        for (int i = 0; i < kMonsters; ++i)
            n += gObj[i].Connected > PLAYER_EMPTY && gObj[i].Class == monsterClass ? 1 : 0;
        return n;
    }
    CAttackEvent attack_;
    CEledoradoEvent golden_;
};

TEST_F(DatedInvasionsTest, RowsFireOnceADayAtTheirMinuteAndEqualRowsFireTwice)
{
    CEventManagement table;
    ASSERT_EQ(table.LoadData(Write("Table.xml",
                                   "<InvasionManager Enable=\"1\"><Invasion Type=\"1\"><Start DayOfWeek=\"6\" "
                                   "Hour=\"20\" Minute=\"0\" /></Invasion><Invasion Type=\"2\">"
                                   "<Start DayOfWeek=\"-1\" Hour=\"20\" Minute=\"0\" />"
                                   "<Start DayOfWeek=\"-1\" Hour=\"20\" Minute=\"0\" /></Invasion>"
                                   "<Invasion Type=\"3\"><Start DayOfWeek=\"0\" Hour=\"1\" Minute=\"0\" /></Invasion>"
                                   "</InvasionManager>")),
              1);
    golden_.LoadFrom(Write("NoGold.xml", "<GoldenInvasion />"));
    table.RegEvent(1, &attack_);
    table.RegEvent(2, &golden_);
    table.Init();
    EXPECT_EQ(attack_.TableFlag, 1) << "the table holds rows of the attack";

    table.Run(); // 19:59:50 on a Saturday
    EXPECT_EQ(Count(53), 0);
    SetClock(clock_ + 10);
    table.Run();
    EXPECT_EQ(Count(53), 2);
    EXPECT_EQ(Count(54), 2);
    EXPECT_EQ(Count(55), 0) << "the world's four monster slots are taken: the run stops";
    EXPECT_TRUE(Logged("CAttackEvent::Active result == -1"));
    EXPECT_EQ(LoggedCount("[Event Management] [Start] Eledorado Event!"), 2);
    EXPECT_EQ(LoggedCount("[Event Management] Found Event: (2) 20 00 (state=0)"), 2) << "two equal rows";
    EXPECT_TRUE(Logged("[AttackEvent] Create Boss 53: 0"));

    SetClock(clock_ + 30);
    table.Run();
    EXPECT_EQ(LoggedCount("[Event Management] Found Event: (1)"), 1) << "once a day";

    SetClock(platform::MakeLocalTime(2026, 12, 27, 20, 0, 5)); // Sunday
    table.Run();
    EXPECT_TRUE(Logged("[Event Management] Wrong date: 2026 12 26 06"));
    EXPECT_EQ(LoggedCount("[Event Management] Found Event: (1)"), 1) << "the attack's row is Saturday's";
    EXPECT_EQ(LoggedCount("[Event Management] Found Event: (2)"), 4) << "re-armed by the new date";
}

TEST_F(DatedInvasionsTest, FollowersGatherAroundTheLastBossAndKilledOnesLeaveTheList)
{
    attack_.Active();
    ASSERT_EQ(Count(53), 2);
    for (int i = 0; i < kMonsters; ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_EMPTY || o.Class != 54)
            continue;
        EXPECT_LE(std::abs(o.X - attack_.BossX[0]), 4);
        EXPECT_LE(std::abs(o.Y - attack_.BossY[0]), 4);
        EXPECT_EQ(attack_.GetMoveDistance(i), 5);
        EXPECT_TRUE(attack_.ForgetMonster(i));
        EXPECT_FALSE(attack_.IsEventMonster(i)) << "a killed one is deleted, not listed";
    }
    attack_.ClearMonsters();
    attack_.Active();
    EXPECT_EQ(Count(53), 2) << "a second start deleted the first run's bosses";
}

// Followers stop at the first one that finds no monster slot: the attack's run ends there, the golden titan's band
// too (once every further follower asked for a slot again and logged its failure).
TEST_F(DatedInvasionsTest, FollowersStopAtTheFirstWithoutAMonsterSlot)
{
    const std::string row = "MapNumber1=\"0\" MapNumber2=\"255\" MapNumber3=\"255\" MapNumber4=\"255\" "
                            "Distance=\"5\" StartX=\"100\" StartY=\"100\" EndX=\"120\" EndY=\"120\" Dir=\"2\" ";
    const std::string rows = "<Spawn Index=\"53\" " + row + "Count=\"1\" /><Spawn Index=\"54\" " + row +
                             "Count=\"6\" /><Spawn Index=\"55\" " + row + "Count=\"1\" />";
    attack_.LoadData(Write("Attack.xml", "<AttackEvent>" + rows + "</AttackEvent>"));
    attack_.Active();
    EXPECT_EQ(Count(53), 1);
    EXPECT_EQ(Count(54), kMonsters - 1);
    EXPECT_EQ(Count(55), 0);
    EXPECT_EQ(LoggedCount("CAttackEvent::Active result == -1"), 1);
    attack_.ClearMonsters();

    golden_.LoadFrom(Write("Golden.xml", "<GoldenInvasion><Spot>" + rows + "</Spot></GoldenInvasion>"));
    golden_.StartInvasion();
    EXPECT_EQ(Count(53), 1);
    EXPECT_EQ(Count(54), kMonsters - 1);
    EXPECT_EQ(LoggedCount("CEledoradoEvent::RegenTitan result == -1"), 1);
}

TEST_F(DatedInvasionsTest, TheGoldenDerconsShareOneMapThatEveryoneHearsOfAndItsPlayersSee)
{
    const OBJECT_DATA& here = User(kFirstUser, "Aldric", 0, 130, 130);
    golden_.StartInvasion();
    EXPECT_EQ(Count(78), 2);
    ASSERT_EQ(Count(79), 2);
    EXPECT_EQ(golden_.DerconMap[0], 0);
    EXPECT_EQ(golden_.DerconMap[1], 0);
    EXPECT_EQ(golden_.DerconMap[2], -1);
    EXPECT_EQ(NoticesTo(here.m_Index), std::vector<std::string>{"Dercon in Town!"});
    EXPECT_EQ(FramesTo(here.m_Index, 0xC1, 0x0B).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x0B, 0x01, 0x03}));

    for (int i = 0; i < kMonsters; ++i)
        if (gObj[i].Connected > PLAYER_EMPTY && gObj[i].Class == 79)
            golden_.ReleaseGoldDercon(i);
    golden_.SendGoldDerconMapState(0);
    EXPECT_EQ(FramesTo(here.m_Index, 0xC1, 0x0B).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x0B, 0x00, 0x03}))
        << "no Dercon left on the map";
}
TEST_F(DatedInvasionsTest, TheDragonsAreAnnouncedComeThreeSecondsLaterAndLeaveAfterFiveMinutes)
{
    const OBJECT_DATA& here = User(kFirstUser, "Aldric", 0, 130, 130);
    const OBJECT_DATA& away = User(kFirstUser + 1, "Brenna", 1, 130, 130);
    CDragonEvent dragons;
    dragons.LoadData(Write("Dragons.xml", "<DragonEvent><Monster Index=\"44\" Distance=\"6\" Count=\"3\">"
                                          "<Map Number=\"0\"><Spawn StartX=\"100\" StartY=\"100\" EndX=\"120\" "
                                          "EndY=\"120\" /></Map></Monster></DragonEvent>"));
    dragons.TableFlag = 1;
    dragons.Start();
    EXPECT_EQ(dragons.State, 1);
    EXPECT_EQ(dragons.TableFlag, 0) << "a start clears the table's hold";
    EXPECT_EQ(NoticesTo(away.m_Index), std::vector<std::string>{"Town, dragons come"});
    Seconds(dragons, 3);
    EXPECT_EQ(Count(44), 0) << "announced first";
    Seconds(dragons, 1);
    ASSERT_EQ(dragons.State, 2);
    EXPECT_EQ(Count(44), 3);
    EXPECT_EQ(FramesTo(here.m_Index, 0xC1, 0x0B).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x0B, 0x01, 0x01}));
    EXPECT_TRUE(FramesTo(away.m_Index, 0xC1, 0x0B).empty()) << "only the invaded map hears it";
    EXPECT_TRUE(dragons.IsRunningOnMap(0));
    Seconds(dragons, 300);
    EXPECT_EQ(dragons.State, 0);
    EXPECT_EQ(Count(44), 0) << "the survivors removed";
    EXPECT_EQ(FramesTo(here.m_Index, 0xC1, 0x0B).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x0B, 0x00, 0x01}));
}
} // namespace
