// The burning Kethotum hunt on map 116 with a set clock: the countdown, the standing phase with its bridge, the
// waves of the drawn group, the end and the clean-up; the rows and draws that could not run.
#include "tests/world/events/boss_zone_fixture.h"
#include "world/events/world/kethotum_event.h"

namespace
{
constexpr int kMap = 116;

class KethotumTest : public BossZoneTest
{
protected:
    void SetUp() override
    {
        BossZoneTest::SetUp();
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        Switch(EVENT_SWITCH_BURNING_KETHOTUM, 1);
        g_KethotumEvent = CKethotumEvent();
    }
    void TearDown() override
    {
        g_KethotumEvent.DeleteEventMonsters();
        g_KethotumEvent = CKethotumEvent();
        BossZoneTest::TearDown();
    }
    void Load(const std::string& attributes, const std::string& lists)
    {
        g_KethotumEvent.LoadData(Write("BurningKethotum.xml", "<KethotumEvent " + attributes + "><Schedule>" +
                                                                  TimeRow("Start", 20, 3, 0) + "</Schedule>" + lists +
                                                                  "</KethotumEvent>"));
    }
    static std::string Lists(int rate = 100)
    {
        return "<Group><Info Index=\"1\" Rate=\"" + std::to_string(rate) +
               "\" /></Group><Spawn><Info Index=\"1\" Group=\"1\" SpawnMinute=\"0\" />"
               "<Info Index=\"1\" Group=\"2\" SpawnMinute=\"1\" /></Spawn><Monster>"
               "<Spawn Index=\"1\" Group=\"1\" MobID=\"2\" Count=\"3\" X=\"100\" Y=\"60\" TX=\"110\" TY=\"70\" />"
               "<Spawn Index=\"1\" Group=\"2\" MobID=\"3\" Count=\"2\" X=\"100\" Y=\"60\" TX=\"110\" TY=\"70\" />"
               "<Spawn Index=\"1\" Group=\"2\" MobID=\"2\" Count=\"0\" X=\"100\" Y=\"60\" TX=\"110\" TY=\"70\" />"
               "</Monster>";
    }
    static bool BridgeWalled()
    {
        for (int y = 30; y <= 53; ++y)
            for (int x = 123; x <= 129; ++x)
                if ((MapC[kMap].GetCellAttribute(x, y) & MAP_ATTR_WALL) == 0)
                    return false;
        return true;
    }
    static std::vector<uint8_t> BridgeFrame(uint8_t cleared)
    {
        return {0xC1, 11, 0x46, 0, 4, cleared, 1, 123, 30, 129, 53};
    }
};

// 19:59:50 now, the start at 20:03:00: the countdown from 3 minutes, 5 minutes of standing with the bridge open
// for the last one, 2 minutes of hunting with its two waves, then a minute of clean-up.
TEST_F(KethotumTest, TheHuntRunsFromItsCountdownThroughTheBridgeAndTheWavesToTheCleanUp)
{
    const OBJECT_DATA& outside = User(kUser, "Aldric", 0, 130, 130);
    OBJECT_DATA& hunter = User(kUser + 1, "Brenna", kMap, 120, 40);
    Load(R"(Enable="1" ToOpen="3" ToClose="5" PlayDuration="2" AfterCloseTime="1")", Lists());
    g_KethotumEvent.Init();
    ASSERT_EQ(g_KethotumEvent.State, KETHOTUM_EMPTY);
    // Init sends the map's users out.
    EXPECT_EQ(hunter.MapNumber, 0);
    // Back on the map as a client that finished its move.
    Place(hunter, kMap, 120, 40);
    hunter.RegenOk = 0;
    hunter.STATE = OBJ_STATE_PRESENT;
    ClearSent();

    Seconds(g_KethotumEvent, 190);
    EXPECT_EQ(NoticesTo(outside.m_Index),
              (std::vector<std::string>{"[Kethotum Event] will open in 3 minute(s)",
                                        "[Kethotum Event] will open in 2 minute(s)",
                                        "[Kethotum Event] will open in 1 minute(s)",
                                        "[Kethotum Event] will start in 5 minute(s)"}));
    ASSERT_EQ(g_KethotumEvent.State, KETHOTUM_STAND);

    Seconds(g_KethotumEvent, 239);
    EXPECT_TRUE(FramesTo(outside.m_Index, 0xC1, 0x46).empty());
    Seconds(g_KethotumEvent, 1);
    EXPECT_EQ(FramesTo(outside.m_Index, 0xC1, 0x46), std::vector<std::vector<uint8_t>>{BridgeFrame(1)});
    EXPECT_FALSE(BridgeWalled());
    EXPECT_EQ(NoticesTo(hunter.m_Index).back(), "[Kethotum Event] Bridge unlocked, enter the hunting area.");

    Seconds(g_KethotumEvent, 60);
    ASSERT_EQ(g_KethotumEvent.State, KETHOTUM_START);
    EXPECT_EQ(FramesTo(outside.m_Index, 0xC1, 0x46).back(), BridgeFrame(0));
    EXPECT_TRUE(BridgeWalled());
    EXPECT_EQ(NoticesTo(outside.m_Index).back(), "[Kethotum Event] started");
    EXPECT_EQ(g_KethotumEvent.DrawnGroup, 1);

    Seconds(g_KethotumEvent, 1);
    const std::vector<int> hounds = MonstersOf(2, kMap);
    ASSERT_EQ(hounds.size(), 3u);
    for (const int i : hounds)
    {
        EXPECT_EQ(gObj[i].MoveRange, 62);
        EXPECT_TRUE(gObj[i].X >= 100 && gObj[i].X < 110 && gObj[i].Y >= 60 && gObj[i].Y < 70);
    }
    EXPECT_TRUE(MonstersOf(3, kMap).empty());
    Seconds(g_KethotumEvent, 60);
    EXPECT_EQ(MonstersOf(3, kMap).size(), 2u);
    EXPECT_EQ(MonstersOf(2, kMap).size(), 3u) << "a row with Count 0 creates nothing";

    Seconds(g_KethotumEvent, 59);
    ASSERT_EQ(g_KethotumEvent.State, KETHOTUM_CLEAN);
    EXPECT_EQ(NoticesTo(outside.m_Index).back(), "[Kethotum Event] Ended.");
    EXPECT_EQ(hunter.MapNumber, 0) << "the hunters are sent through gate 17";
    EXPECT_EQ(MonstersOf(3, kMap).size(), 2u) << "the monsters stay for the clean-up";

    Seconds(g_KethotumEvent, 60);
    EXPECT_EQ(g_KethotumEvent.State, KETHOTUM_EMPTY);
    EXPECT_TRUE(MonstersOf(2, kMap).empty());
    EXPECT_TRUE(MonstersOf(3, kMap).empty());
    EXPECT_EQ(g_KethotumEvent.TargetTime, platform::MakeLocalTime(2026, 12, 27, 20, 3, 0));
}

TEST_F(KethotumTest, AnEmptyBoxIsRefusedAtLoadAndADrawWithoutAChanceSendsNoWaves)
{
    Load(R"(Enable="1" ToClose="0" PlayDuration="1")",
         "<Group><Info Index=\"1\" Rate=\"0\" /></Group><Spawn><Info Index=\"1\" Group=\"1\" SpawnMinute=\"0\" />"
         "</Spawn><Monster>"
         "<Spawn Index=\"1\" Group=\"1\" MobID=\"2\" Count=\"1\" X=\"100\" Y=\"60\" TX=\"100\" TY=\"70\" />"
         "<Spawn Index=\"1\" Group=\"1\" MobID=\"2\" Count=\"1\" X=\"100\" Y=\"60\" TX=\"110\" TY=\"59\" />"
         "<Spawn Index=\"1\" Group=\"1\" MobID=\"2\" Count=\"1\" X=\"100\" Y=\"60\" TX=\"101\" TY=\"61\" />"
         "</Monster>");
    ASSERT_EQ(g_KethotumEvent.Monsters.size(), 1u);
    EXPECT_EQ(LoggedCount("[Kethotum Event] Monster row refused: empty box"), 2);
    EXPECT_EQ(g_KethotumEvent.RewardOn, 1) << "an absent RewarItemOn is on";

    g_KethotumEvent.StartPlay();
    EXPECT_EQ(g_KethotumEvent.DrawnGroup, 0);
    EXPECT_TRUE(Logged("[Kethotum Event] no monster set has a positive Rate"));
    g_KethotumEvent.Groups = {{1, 100}};
    g_KethotumEvent.StartPlay();
    EXPECT_EQ(g_KethotumEvent.DrawnGroup, 1);
    g_KethotumEvent.SpawnWave(1, 1);
    const std::vector<int> one = MonstersOf(2, kMap);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(std::make_pair(gObj[one[0]].X.Value(), gObj[one[0]].Y.Value()),
              std::make_pair(int16_t{100}, int16_t{60}));
}

TEST_F(KethotumTest, AWaveMonsterNeedsACellWithNoBitSet)
{
    Load(R"(Enable="1")", "<Monster><Spawn Index=\"1\" Group=\"1\" MobID=\"2\" Count=\"2\" X=\"100\" Y=\"60\" "
                          "TX=\"102\" TY=\"61\" /></Monster>");
    // One cell a safe zone, the other open: ten tries find the open one or give up, never the safe one.
    SetMapAreaBits(kMap, MAP_ATTR_SAFE, true, {100, 60, 100, 60});
    g_KethotumEvent.SpawnWave(1, 1);
    for (const int i : MonstersOf(2, kMap))
        EXPECT_EQ(gObj[i].X, 101);
    SetMapAreaBits(kMap, MAP_ATTR_SAFE, false, {100, 60, 100, 60});
}
}
