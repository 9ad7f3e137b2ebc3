// The Kanturu boss zone: its main machine through the standby into the battle of Maya, the entry rules of the
// core gate, the monster set, Maya's broken shower and the time-attack record's battle id.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/world/kanturu.h"
#include "world/data/items/item.h"
#include "world/data/user_data.h"

namespace
{
class KanturuTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_KANTURU, 1);
        g_Kanturu = CKanturu{};
        g_KanturuMonsterMng = CKanturuMonsterMng{};
        CKanturuBattleUserMng::ResetAllData();
        files_.Write("Texts.xml", "<Language><Message><Msg ID=\"262\" Text=\"Gather at the gate.\" />"
                                  "</Message><Map /></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
    }
    void TearDown() override
    {
        g_Kanturu = CKanturu{};
        g_KanturuMonsterMng = CKanturuMonsterMng{};
        CKanturuBattleUserMng::ResetAllData();
        ScheduledEventTest::TearDown();
    }
    static std::string Cycles(std::initializer_list<int> seconds)
    {
        std::string rows;
        int state = 0;
        for (const int s : seconds)
            rows += "<Cycle State=\"" + std::to_string(state++) + "\" SwitchType=\"" + (s > 0 ? "1" : "0") +
                    "\" Time=\"" + std::to_string(s) + "\" />";
        return "<State>" + rows + "</State>";
    }
    int Load(const char* check = "1")
    {
        return g_Kanturu.LoadData(Write(
            "KanturuEvent.xml",
            std::string("<KanturuEvent Enable=\"1\" MoonStoneCheck=\"") + check + "\"><BattleStandBy>" +
                Cycles({0, 2, 2, 0}) + "</BattleStandBy><BattleOfMaya IceStormCastRate=\"0\">" +
                Cycles({0, 30, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0}) +
                "<BattleTimes><Battle Type=\"0\" SwitchType=\"1\" Time=\"60\" /></BattleTimes>"
                "<AISettings A=\"60\" B=\"61\" C=\"62\"><AI Time=\"1\" /></AISettings></BattleOfMaya>"
                "<BattleOfNightMare AIGroup=\"63\">" + Cycles({0, 1, 1, 60, 1, 0}) + "</BattleOfNightMare>"
                "<TowerOfRefinement>" + Cycles({0, 5, 5, 5, 5, 0}) + "</TowerOfRefinement></KanturuEvent>"));
    }
    // The state messages (C1 06 D1 03) to the user, as (main, sub) pairs.
    std::vector<std::pair<int, int>> StatesTo(int index)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xD1))
            if (f.size() == 6 && f[3] == 0x03)
                out.emplace_back(f[4], f[5]);
        return out;
    }
    void Wear(int index, int position, int code, float durability = 1.0f)
    {
        gObj[index].pInventory[position].m_Code = static_cast<int16_t>(code);
        gObj[index].pInventory[position].m_Durability = durability;
    }
    static constexpr int kInside = kFirstUser;
    static constexpr int kOutside = kFirstUser + 1;
};

TEST_F(KanturuTest, TheStandbyRunsOnItsTimedRowsIntoTheBattleOfMaya)
{
    ASSERT_EQ(Load(), 1);
    User(kInside, "Inside", KANTURU_BOSS_MAP, 80, 100);
    User(kOutside, "Outside", KANTURU_ENTRANCE_MAP, 60, 100);
    KanturuSetInBattle(kInside, 1);
    g_Kanturu.Run();
    EXPECT_EQ(g_Kanturu.State, KANTURU_STATE_STANDBY);
    EXPECT_EQ(g_Kanturu.BattleStanby.State, CKanturuBattleStanby::START);
    EXPECT_EQ(g_Kanturu.TimeAttackCounter, 1) << "the first cycle of the day";
    EXPECT_EQ(g_Kanturu.TimeAttackDate, 20261226);
    Seconds(g_Kanturu, 1);
    EXPECT_EQ(g_Kanturu.BattleStanby.State, CKanturuBattleStanby::START) << "a second of the two is left";
    Seconds(g_Kanturu, 1);
    EXPECT_EQ(g_Kanturu.BattleStanby.State, CKanturuBattleStanby::NOTIFY);
    EXPECT_EQ(NoticesTo(kOutside), (std::vector<std::string>{"Gather at the gate."}));
    EXPECT_EQ(KanturuInBattle(kInside), 0) << "every standby step clears the flags";
    Seconds(g_Kanturu, 2);
    EXPECT_EQ(g_Kanturu.State, KANTURU_STATE_BATTLE_OF_MAYA);
    EXPECT_EQ(g_Kanturu.BattleOfMaya.State, CKanturuBattleOfMaya::STANBY1);
    EXPECT_EQ(g_Kanturu.BattleOfMaya.EntrancePermit, 1);
    // The player without the flag was sent off the boss map on the first tick.
    EXPECT_TRUE(Logged("[Kanturu] Error: Invalid Kanturu Boss Map User[Inside][Inside]"));
    EXPECT_TRUE(Logged("[Kanturu] State(1) -> BATTLE_OF_MAYA"));
    EXPECT_TRUE(Logged("[Kanturu][Battle Standby]] State(0) -> START"));
}

TEST_F(KanturuTest, TheCoreGateAnswersEachRuleWithItsCode)
{
    ASSERT_EQ(Load(), 1);
    OBJECT_DATA& u = User(kOutside, "Visitor", KANTURU_ENTRANCE_MAP, 60, 100);
    ASSERT_NE(u.pInventory, nullptr);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 3) << "no battle open";
    g_Kanturu.State = KANTURU_STATE_BATTLE_OF_MAYA;
    g_Kanturu.BattleOfMaya.EntrancePermit = 1;
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 2) << "no moon stone";
    Wear(kOutside, 10, 13 * 512 + 38);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 7) << "no wings";
    Wear(kOutside, 8, 13 * 512 + 37);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 0) << "a flying mount serves as wings";
    Wear(kOutside, 7, 6180);
    Wear(kOutside, 11, 13 * 512 + 40);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 6) << "a polymorph ring";
    Wear(kOutside, 11, -1);
    g_Kanturu.BattleOfMaya.EntrancePermit = 0;
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 3);
    g_Kanturu.State = KANTURU_STATE_TOWER_OF_REFINEMENT;
    g_Kanturu.TowerOfRefinement.EntrancePermit = 1;
    Wear(kOutside, 10, -1);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 0) << "the tower asks for nothing";
    u.MapNumber = 0;
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(kOutside), 4);
    EXPECT_EQ(g_Kanturu.CheckCanEnterKanturuBattle(999), -1);

    u.MapNumber = KANTURU_ENTRANCE_MAP;
    g_Kanturu.State = KANTURU_STATE_STANDBY;
    CKanturuEntranceNPC::MoveToBattleZone(kOutside);
    EXPECT_EQ(FramesTo(kOutside, 0xC1, 0xD1).back(), (std::vector<uint8_t>{0xC1, 0x05, 0xD1, 0x01, 3}));
    CKanturuEntranceNPC::SendEntranceInfo(kOutside);
    EXPECT_EQ(FramesTo(kOutside, 0xC1, 0xD1).back(),
              (std::vector<uint8_t>{0xC1, 12, 0xD1, 0x00, 1, 0, 0, 0, 0, 0, 0, 0}));
}

// The setting governs the entry only: the shower kills whoever wears no moon stone, the check on or off.
TEST_F(KanturuTest, TheBrokenShowerSparesOnlyTheWearersOfTheMoonStone)
{
    LoadMonsters(MonsterRow(364, "Maya"));
    struct Case
    {
        const char* name;
        const char* check;
        bool stone;
        bool dies;
    };
    const Case cases[] = {
        {"check on, no stone", "1", false, true},
        {"check on, with the stone", "1", true, false},
        {"check off, no stone", "0", false, true},
        {"check off, with the stone", "0", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(c.check), 1);
        User(kInside, "Inside", KANTURU_BOSS_MAP, 80, 100).Life = 100;
        if (c.stone)
            Wear(kInside, 11, 13 * 512 + 38);
        Monster(0, 364, KANTURU_BOSS_MAP, 90, 100);
        g_Kanturu.BattleOfMaya.MayaIndex = 0;
        g_Kanturu.BattleOfMaya.BrokenShowerTick = 0;
        Advance(30000);
        g_Kanturu.BattleOfMaya.BrokenShower();
        EXPECT_EQ(gObj[kInside].Life == 0, c.dies);
        EXPECT_EQ(FramesTo(kInside, 0xC1, 0xD1).back(), (std::vector<uint8_t>{0xC1, 0x07, 0xD1, 0x06, 1, 108, 1}));
    }
}

TEST_F(KanturuTest, TheMonsterSetListsItsMonstersAndKeepsMayaApart)
{
    ASSERT_TRUE(TerrainFile().Fill(50, 50, 50, 50, MAP_ATTR_WALL).LoadInto(MapC[KANTURU_BOSS_MAP], files_, 39));
    LoadMonsters(MonsterRow(350, "Sentinel") + MonsterRow(364, "Maya"));
    g_KanturuMonsterMng.LoadData(Write("Monsters.xml", "<KanturuEvent>"
                                                       "<Monster Group=\"3\" Index=\"364\" MapNumber=\"39\" StartX=\"60\" StartY=\"60\" />"
                                                       "<Monster Group=\"3\" Index=\"350\" MapNumber=\"39\" StartX=\"50\" StartY=\"50\" Dir=\"255\" />"
                                                       "<Monster Group=\"3\" Index=\"350\" MapNumber=\"39\" StartX=\"70\" StartY=\"70\" />"
                                                       "<Monster Group=\"4\" Index=\"350\" MapNumber=\"39\" StartX=\"70\" StartY=\"70\" />"
                                                       "</KanturuEvent>"));
    ASSERT_EQ(g_KanturuMonsterMng.RowCount, 4);
    EXPECT_EQ(g_KanturuMonsterMng.SetMonsters(3), 2);
    EXPECT_EQ(g_KanturuMonsterMng.AliveCount, 2);
    ASSERT_GE(g_KanturuMonsterMng.MayaIndex, 0);
    EXPECT_EQ(gObj[g_KanturuMonsterMng.MayaIndex].Class, 364);
    const int walled = g_KanturuMonsterMng.Objects[0];
    EXPECT_FALSE(gObj[walled].X == 50 && gObj[walled].Y == 50) << "a walled start cell moves to a free one";
    EXPECT_LE(std::abs(gObj[walled].X - 50), 3);
    g_KanturuMonsterMng.MonsterDie(walled);
    g_KanturuMonsterMng.MonsterDie(g_KanturuMonsterMng.MayaIndex);
    EXPECT_EQ(g_KanturuMonsterMng.AliveCount, 1) << "Maya is not counted";
    g_KanturuMonsterMng.ResetRegenMonsterObjData();
    for (int i = 0; i < kMonsters; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY) << "every monster of the set is deleted, Maya too";
    EXPECT_EQ(g_KanturuMonsterMng.MayaIndex, -1);
}

TEST_F(KanturuTest, TheBattleIdNeverRunsPastItsField)
{
    struct Case
    {
        int serverCode;
        int counter;
        const char* id;
    };
    const Case cases[] = {
        {0, 1, "2026122700001"},
        {19, 12, "2026122701912"},
        {1234, 5, "2026122712340"},  // a server code of four digits is cut
        {7, 123, "2026122700712"},   // so is a counter of three
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKanturuUtil::BattleId(20261227, c.serverCode, c.counter), c.id) << c.serverCode;
}
}
