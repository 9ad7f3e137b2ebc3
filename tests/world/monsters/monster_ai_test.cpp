// The data-driven monster AI: its loaders and their bounds, the automaton's transitions, the group
// operations, and the sample pack on the meadow turning on the user who hits it.
#include "monster_fixture.h"

#include "world/monsters/monster_ai.h"
#include "world/objects/object_state.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/buff_operations.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
std::string SampleFile(const std::string& name)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/data/Data/Monsters/AI/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Transition(int number, int priority, int state, int next, int type, int rate, int value, int delay = 0)
{
    return "<Automata Name=\"t\" Number=\"" + std::to_string(number) + "\" Priority=\"" + std::to_string(priority) +
           "\" CurrentState=\"" + std::to_string(state) + "\" NextState=\"" + std::to_string(next) +
           "\" TransitionType=\"" + std::to_string(type) + "\" TransitionRate=\"" + std::to_string(rate) +
           "\" TransitionValue=\"" + std::to_string(value) + "\" DelayTime=\"" + std::to_string(delay) + "\" />";
}

class MonsterAITest : public MonsterTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        MonsterTest::SetUp();
        LoadMonsters(MonsterRow(9, "Pack Wolf", "HP=\"1000\" AttackRange=\"2\"") +
                     MonsterRow(2, "Pack Hound", "HP=\"1000\" AttackRange=\"2\""));
        TMonsterAIAutomata::ClearAll();
        TMonsterAIElement::ClearAll();
        TMonsterAIUnit::ClearAll();
        TMonsterAIRule::ClearAll();
        TMonsterAIGroup::ClearAll();
    }
    void TearDown() override
    {
        TMonsterAIAutomata::ClearAll();
        TMonsterAIElement::ClearAll();
        TMonsterAIUnit::ClearAll();
        TMonsterAIRule::ClearAll();
        TMonsterAIGroup::ClearAll();
        MonsterTest::TearDown();
    }

    void LoadAutomata(const std::string& rows)
    {
        TMonsterAIAutomata::LoadData(files_.Write("Monster_AI_Automata.xml", "<MonsterAI>" + rows + "</MonsterAI>"));
    }

    // A wolf in play on (60, 42) that sees the user on (userX, 42), the user in its aggro table.
    OBJECT_DATA& Watching(int userX)
    {
        OBJECT_DATA& m = Monster(0, 9, 0, 60, 42);
        m.PosNum = -1;
        EXPECT_EQ(gObjInitMonsterByClass(0, 9), 1);
        m.STATE = OBJ_STATE_PRESENT;
        m.CurrentAI = m.BasicAI = 1;
        User(kUser, "prey", 0, userX, 42);
        SeeEachOther(0, kUser);
        if (m.AgroTable->GetAggro(kUser) == -1)
            m.AgroTable->Enter(kUser);
        return m;
    }
};

TEST_F(MonsterAITest, AutomataRowsOfAStateAreCountedAndBoundedAsLoaded)
{
    LoadAutomata(Transition(3, 0, 0, 1, 6, 100, 0) + Transition(3, 0, 0, 2, 6, 100, 0) + Transition(4, 0, 1, 2, 6, 100, 0) +
                 Transition(4, 2, 1, 3, 6, 100, 0) + Transition(300, 0, 0, 1, 6, 100, 0) +
                 Transition(5, 0, 9, 1, 6, 100, 0) + Transition(5, 30, 0, 1, 6, 100, 0));
    // A repeated row wins its slot but counts twice; a gap leaves the later priority unreached.
    EXPECT_EQ(gMonsterAIAutomata[3].TransitionCount[0], 2);
    EXPECT_EQ(gMonsterAIAutomata[3].Transitions[0][0].NextState, 2);
    EXPECT_EQ(gMonsterAIAutomata[4].TransitionCount[1], 2);
    EXPECT_TRUE(Logged("AutomataNumber(300) Error"));
    EXPECT_TRUE(Logged("CurrentState(9) Error"));
    EXPECT_TRUE(Logged("Priority(30) Error"));
    EXPECT_EQ(gMonsterAIAutomata[5].Number, -1);
    // Thirty rows more than the slots of a state never let the scan run past them.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += Transition(6, i % 30, 0, 1, 6, 100, 0);
    LoadAutomata(many);
    EXPECT_EQ(gMonsterAIAutomata[6].TransitionCount[0], MAX_AI_PRIORITY);
    EXPECT_EQ(gMonsterAIAutomata[3].Number, -1) << "the reload replaced the whole table";
}

TEST_F(MonsterAITest, LoadersRefuseOutOfRangeRowsAndKeepTheTableOnAFileThatFails)
{
    TMonsterAIElement::LoadData(files_.Write(
        "Monster_AI_Element.xml",
        "<MonsterAI><Element Number=\"1\" Class=\"0\" Type=\"11\" /><Other Number=\"2\" Class=\"9\" />"
        "<Other Number=\"-1\" Class=\"0\" /><Other Number=\"3\" Class=\"2\" Type=\"21\" /></MonsterAI>"));
    EXPECT_NE(TMonsterAIElement::FindAIElement(1), nullptr);
    EXPECT_EQ(TMonsterAIElement::FindAIElement(2), nullptr);
    EXPECT_NE(TMonsterAIElement::FindAIElement(3), nullptr) << "a later row of any name is a row";
    EXPECT_TRUE(Logged("ElementClass(9) Error"));
    EXPECT_TRUE(Logged("ElementNumber(-1) Error"));
    TMonsterAIElement::LoadData(files_.Write("Broken.xml", "<MonsterAI><Element"));
    EXPECT_TRUE(Logged("[Monster AI Element] - Can't Load"));
    EXPECT_NE(TMonsterAIElement::FindAIElement(1), nullptr);

    TMonsterAIGroup::LoadData(files_.Write(
        "Monster_AI_Group.xml", "<MonsterAI><Group Number=\"50\" GUID=\"0\" /><Group Number=\"1\" GUID=\"100\" />"
                                "<Group Number=\"1\" GUID=\"0\" MonsterIndex=\"9\" /></MonsterAI>"));
    EXPECT_TRUE(Logged("Exceed Max GroupNumber 50"));
    EXPECT_TRUE(Logged("Exceed Max GroupMember 1, 100"));
    EXPECT_EQ(TMonsterAIGroup::MemberCount[1], 1);

    std::string rules;
    for (int i = 0; i < 205; ++i)
        rules += "<Rule Number=\"" + std::to_string(i % 200) + "\" MonsterIndex=\"2\" Condition=\"0\" />";
    TMonsterAIRule::LoadData(files_.Write("Monster_AI_Rule.xml", "<MonsterAI>" + rules + "</MonsterAI>"));
    EXPECT_EQ(TMonsterAIRule::RuleCount, MAX_MONSTER_AI_RULE);
    EXPECT_TRUE(Logged("5 rules beyond the 200"));
}

TEST_F(MonsterAITest, MovePathHoldsThreeHundredSpotsAndRejectsMore)
{
    auto spots = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "<Spot Type=\"0\" MapNumber=\"34\" PosX=\"" + std::to_string(i % 200) + "\" PosY=\"5\" />";
        return "<AIMovePath>" + s + "</AIMovePath>";
    };
    TMonsterAIMovePath& path = gMonsterAIMovePath[34];
    path.LoadData(files_.Write("p300.xml", spots(300)));
    EXPECT_EQ(path.Loaded, 1);
    EXPECT_EQ(path.SpotCount, 300);
    path.LoadData(files_.Write("p301.xml", spots(301)));
    EXPECT_EQ(path.Loaded, 0);
    EXPECT_EQ(path.SpotCount, 0);
    EXPECT_TRUE(Logged("Exceed Max Move Path-Spot"));
}

TEST_F(MonsterAITest, UnitsKeepTheirAutomatonSlotAcrossAReloadOfTheAutomata)
{
    LoadAutomata(Transition(1, 0, 0, 1, 6, 100, 0));
    TMonsterAIUnit::LoadData(files_.Write(
        "Monster_AI_Unit.xml", "<MonsterAI><Unit Number=\"1\" Automata=\"1\" AIClassNormal=\"-1\" />"
                               "<Unit Number=\"2\" Automata=\"250\" /><Unit Number=\"3\" Automata=\"300\" /></MonsterAI>"));
    TMonsterAIUnit* unit = TMonsterAIUnit::FindAIUnit(1);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->Automata, nullptr);
    EXPECT_TRUE(Logged("FindAutomata() Error - (AutomataNumber=250)"));
    ASSERT_NE(TMonsterAIUnit::FindAIUnit(2), nullptr);
    EXPECT_EQ(TMonsterAIUnit::FindAIUnit(2)->Automata, nullptr);
    EXPECT_TRUE(Logged("[Monster AI Unit] - AutomataNumber(300) Error"));
    LoadAutomata(Transition(1, 0, 0, 4, 6, 100, 0));
    EXPECT_EQ(unit->Automata->Transitions[0][0].NextState, 4) << "the unit sees the reloaded row";
}

// One transition of the tested type leaves state 0 for state 3; the case sets up the monster around it.
struct TransitionCase
{
    const char* name;
    int type;
    int rate;
    int value;
    int userX;           // the user's cell; 0 for no user at all
    int lifePercent;     // the monster's life in percent of its maximum
    int addedAggro;      // added to the user's 1000 on sight
    bool userOutOfSight; // the user left the seen list but not the aggro table
    bool taken;
    int targetAfter; // -2: as before the choice (7 here)
};

class MonsterAITransitionTest : public MonsterAITest, public ::testing::WithParamInterface<TransitionCase>
{
};

TEST_P(MonsterAITransitionTest, TheRowIsTakenWhenItsConditionHoldsAndItsRollPasses)
{
    const TransitionCase& c = GetParam();
    LoadAutomata(Transition(1, 0, 0, 3, c.type, c.rate, c.value, 700));
    OBJECT_DATA& m = c.userX != 0 ? Watching(c.userX) : Monster(0, 9, 0, 60, 42);
    if (c.userX == 0)
    {
        m.PosNum = -1;
        ASSERT_EQ(gObjInitMonsterByClass(0, 9), 1);
        m.STATE = OBJ_STATE_PRESENT;
        m.TargetNumber = 7;
    }
    m.AttackRange = 2;
    m.Life = m.MaxLife * c.lifePercent / 100;
    if (c.addedAggro != 0)
        m.AgroTable->AddAggro(kUser, c.addedAggro);
    if (c.userOutOfSight)
        for (int i = 0; i < MAX_VIEWPORT; ++i)
            m.SightList[i] = VIEWPORT_ENTRY{};
    TMonsterAITransition* row = gMonsterAIAutomata[1].PickTransition(0);
    EXPECT_EQ(row != nullptr, c.taken);
    if (row != nullptr)
    {
        EXPECT_EQ(row->NextState, 3);
        EXPECT_EQ(m.AITransitionDelay, 700);
    }
    EXPECT_EQ(m.TargetNumber, c.targetAfter == -2 ? 7 : c.targetAfter);
}

constexpr int U = 6; // the first user slot of the fixture

INSTANTIATE_TEST_SUITE_P(
    Conditions, MonsterAITransitionTest,
    ::testing::Values(
        TransitionCase{"NoTargetHoldsWithAnEmptyTable", 0, 100, 0, 0, 100, 0, false, true, -2},
        TransitionCase{"NoTargetFailsWithAUserInSight", 0, 100, 0, 61, 100, 0, false, false, U},
        TransitionCase{"InReach", 1, 100, 0, 62, 100, 0, false, true, U},
        TransitionCase{"InReachFailsBeyond", 1, 100, 0, 65, 100, 0, false, false, U},
        TransitionCase{"BeyondReach", 2, 100, 0, 65, 100, 0, false, true, U},
        TransitionCase{"OutOfSightIsNoTarget", 1, 100, 0, 61, 100, 0, true, false, -1},
        TransitionCase{"LifeBelowValue", 4, 100, 500, 0, 40, 0, false, true, -2},
        TransitionCase{"LifeNotBelowValue", 4, 100, 300, 0, 40, 0, false, false, -2},
        TransitionCase{"LifeBelowPercent", 5, 100, 50, 0, 40, 0, false, true, -2},
        TransitionCase{"LifeAbovePercent", 5, 100, 30, 0, 40, 0, false, false, -2},
        TransitionCase{"Always", 6, 100, 0, 0, 100, 0, false, true, -2},
        TransitionCase{"RateZeroNever", 6, 0, 0, 0, 100, 0, false, false, -2},
        TransitionCase{"AggroAtLeastAfterAHit", 7, 100, 1001, 61, 100, 40, false, true, U},
        TransitionCase{"AggroAtLeastFailsUnhit", 7, 100, 1001, 61, 100, 0, false, false, U},
        TransitionCase{"AggroAtMostUnhit", 8, 100, 1000, 61, 100, 0, false, true, U},
        TransitionCase{"AggroAtMostFailsAfterAHit", 8, 100, 1000, 61, 100, 40, false, false, U},
        TransitionCase{"TypeThreeNever", 3, 100, 0, 0, 100, 0, false, false, -2}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(MonsterAITest, APercentValueAboveAHundredIsClampedInTheRow)
{
    LoadAutomata(Transition(1, 0, 0, 3, 5, 100, 150));
    Watching(61).Life = 10;
    EXPECT_NE(gMonsterAIAutomata[1].PickTransition(0), nullptr);
    EXPECT_EQ(gMonsterAIAutomata[1].Transitions[0][0].TransitionValue, 100);
}

TEST_F(MonsterAITest, AggroPicksTheFirstOfEqualsAndSkipsProtectedAndGoneUsers)
{
    OBJECT_DATA& m = Watching(61);
    User(kUser + 1, "second", 0, 62, 42);
    User(kUser + 2, "hidden", 0, 62, 43).Authority = 2;
    m.AgroTable->Reset();
    m.AgroTable->Enter(kUser + 2);
    m.AgroTable->AddAggro(kUser + 2, 5000);
    m.AgroTable->Enter(kUser);
    m.AgroTable->Enter(kUser + 1);
    EXPECT_EQ(m.AgroTable->GetTopUser(0), kUser);
    EXPECT_EQ(m.AgroTable->AddAggro(kUser + 1, 1), 1001);
    EXPECT_EQ(m.AgroTable->GetTopUser(0), kUser + 1);
    gObj[kUser + 1].Connected = PLAYER_LOGGED;
    EXPECT_EQ(m.AgroTable->GetTopUser(0), kUser);
    EXPECT_EQ(m.AgroTable->GetAggro(kUser + 1), -1) << "a user no longer playing leaves the table";
    EXPECT_EQ(m.AgroTable->GetAggro(kUser + 2), 6000) << "the protected user stays, never chosen";
    EXPECT_EQ(m.AgroTable->AddAggro(kUser + 3, 10), -1);
}

// The sample pack of the data folder, created on map 0 here.
class MonsterAIPackTest : public MonsterAITest
{
protected:
    void SetUp() override
    {
        MonsterAITest::SetUp();
        TMonsterAIElement::LoadData(files_.Write("Monster_AI_Element.xml", SampleFile("Monster_AI_Element.xml")));
        TMonsterAIAutomata::LoadData(files_.Write("Monster_AI_Automata.xml", SampleFile("Monster_AI_Automata.xml")));
        TMonsterAIUnit::LoadData(files_.Write("Monster_AI_Unit.xml", SampleFile("Monster_AI_Unit.xml")));
        std::string group = SampleFile("Monster_AI_Group.xml");
        for (size_t at = group.find("MapNumber=\"1\""); at != std::string::npos; at = group.find("MapNumber=\"1\""))
            group.replace(at, 13, "MapNumber=\"0\"");
        TMonsterAIGroup::LoadData(files_.Write("Monster_AI_Group.xml", group));
    }
};

TEST_F(MonsterAIPackTest, TheGroupIsCreatedWithItsUnitsAndItsOperationsFindTheMembers)
{
    TMonsterAIGroup::CreateGroupMonsters(0);
    const int leader = TMonsterAIGroup::FindGroupLeader(0);
    ASSERT_GE(leader, 0);
    EXPECT_EQ(gObj[leader].Class, 9);
    EXPECT_EQ(gObj[leader].CurrentAI, 1);
    const int member = TMonsterAIGroup::FindGroupMemberObjectIndex(0, 1);
    ASSERT_GE(member, 0);
    EXPECT_EQ(gObj[member].CurrentAI, 2);
    EXPECT_EQ(gObj[member].AIGroupNumber, 0);
    EXPECT_EQ(gObj[member].AIRegenType, 1);
    EXPECT_TRUE(Logged("[ AI SetMonster ]"));
    TMonsterAIGroup::ChangeAIOrder(0, 2);
    EXPECT_EQ(gObj[member].CurrentAI, 1);
    EXPECT_EQ(gObj[member].BasicAI, 1);
    EXPECT_EQ(TMonsterAIGroup::FindGroupLeader(50), -1);
    EXPECT_TRUE(Logged("FindGroupLeader() Error - (GroupNumber=50)"));

    gObj[member].Life = gObj[member].MaxLife / 10;
    gObj[member].X = gObj[leader].X;
    gObj[member].Y = gObj[leader].Y;
    TMonsterAIGroupMember* weak = TMonsterAIGroup::FindWeakMember(leader, 0, 6);
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->ObjIndex, member);
    gObj[member].Live = 0;
    TMonsterAIGroupMember* dead = TMonsterAIGroup::FindDeadMember(leader, 0);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->ObjIndex, member);

    TMonsterAIGroup::DelGroup(0);
    EXPECT_EQ(TMonsterAIGroup::FindGroupLeader(0), -1);
    EXPECT_EQ(gObj[leader].Connected, PLAYER_EMPTY);
}

TEST_F(MonsterAIPackTest, AReloadOfTheMonstersLeavesTheNewcomersOutOfTheGroup)
{
    TMonsterAIGroup::CreateGroupMonsters(0);
    ASSERT_GE(TMonsterAIGroup::FindGroupLeader(0), 0);
    const std::vector<int> newcomers = ReloadMonsterRange(2);
    ASSERT_FALSE(newcomers.empty());
    EXPECT_EQ(TMonsterAIGroup::FindGroupLeader(0), -1);
    EXPECT_EQ(TMonsterAIGroup::FindGroupMemberObjectIndex(0, 1), -1);
    for (int i : newcomers)
        gObj[i].Life = 1;
    EXPECT_EQ(TMonsterAIGroup::FindWeakMember(newcomers[0], 0, 50), nullptr);
    TMonsterAIGroup::ChangeAIOrder(0, 2);
    for (int i : newcomers)
        EXPECT_EQ(gObj[i].CurrentAI, 0) << i;
    TMonsterAIGroup::DelGroup(0);
    EXPECT_TRUE(AllInPlay(newcomers, 2));
}

// Group 1 of the sample pack names class 13, which this monster list lacks.
TEST_F(MonsterAIPackTest, AGroupRowOfAnUnknownClassLeavesNoHalfBuiltMonster)
{
    gObjMonsterCursor = 0;
    TMonsterAIGroup::CreateGroupMonsters(1);
    EXPECT_EQ(TMonsterAIGroup::FindGroupLeader(1), -1);
    for (int i = 0; i < gConfigread.MonsterCount; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY) << i;
}

TEST_F(MonsterAIPackTest, APackWolfIgnoresAWatcherTurnsOnTheUserWhoHitsItAndFleesWhenHurt)
{
    TMonsterAIGroup::CreateGroupMonsters(0);
    const int wolf = TMonsterAIGroup::FindGroupLeader(0);
    ASSERT_GE(wolf, 0);
    OBJECT_DATA& m = gObj[wolf];
    // As the state pass leaves a created monster once it showed it.
    m.STATE = OBJ_STATE_PRESENT;
    m.RegenOk = REGEN_OK_NONE;
    OBJECT_DATA& hunter = User(kUser, "hunter", 0, m.X + 1, m.Y);
    hunter.Life = hunter.MaxLife = 100000; // the bites never kill him
    SeeEachOther(wolf, kUser);
    if (m.AgroTable->GetAggro(kUser) == -1)
        m.AgroTable->Enter(kUser);
    auto pass = [&] {
        Advance(600);
        MonsterAIRunAll();
    };
    // Watched but not hit: it wanders and never attacks.
    for (int i = 0; i < 6; ++i)
    {
        pass();
        EXPECT_NE(m.AIState, AI_STATE_ATTACK) << "pass " << i;
    }
    // Hit: the attack raised its aggro for the hunter, and it bites back.
    m.PathWalking = 0;
    m.AgroTable->AddAggro(kUser, 30);
    m.X = static_cast<int16_t>(gObj[kUser].X - 1);
    m.Y = gObj[kUser].Y;
    for (int i = 0; i < 6 && m.AIState != AI_STATE_ATTACK; ++i)
        pass();
    EXPECT_EQ(m.AIState, AI_STATE_ATTACK);
    EXPECT_EQ(m.TargetNumber, kUser);
    // Badly hurt: it runs from the hunter and tells him it walks.
    m.Life = m.MaxLife / 5;
    ClearSent();
    for (int i = 0; i < 6 && m.AIState != AI_STATE_AVOID; ++i)
        pass();
    EXPECT_EQ(m.AIState, AI_STATE_AVOID);
    ASSERT_EQ(m.PathWalking, 1);
    EXPECT_LT(m.PathX[m.PathCount - 1], gObj[kUser].X) << "the path leads away from the hunter";
    const auto moves = FramesTo(kUser, 0xC1, 0xD7);
    ASSERT_FALSE(moves.empty());
    const std::vector<uint8_t> expected = {0xC1,
                                           8,
                                           0xD7,
                                           static_cast<uint8_t>(wolf >> 8),
                                           static_cast<uint8_t>(wolf & 0xFF),
                                           static_cast<uint8_t>(m.MoveTargetX),
                                           static_cast<uint8_t>(m.MoveTargetY),
                                           static_cast<uint8_t>((m.Dir & 0x0F) << 4)};
    EXPECT_EQ(moves.back(), expected);
}

TEST_F(MonsterAITest, TheMoveTickStepsAlongThePathSlowerOnDiagonals)
{
    OBJECT_DATA& m = Watching(70);
    ASSERT_EQ(TMonsterAIUtil::StartPathTo(m, 63, 42, 5, 1), 1);
    ASSERT_GE(m.PathCount, 3);
    m.PathTime = Now();
    const int16_t x0 = m.X;
    Advance(200);
    MonsterAIMoveTick();
    EXPECT_EQ(m.X, x0) << "the interval has not passed";
    Advance(400);
    MonsterAIMoveTick();
    EXPECT_EQ(m.X, x0 + 1);
    m.Teleport = 1;
    Advance(400);
    MonsterAIMoveTick();
    EXPECT_EQ(m.PathCount, 0) << "a monster that may not walk drops its path";
}
} // namespace

namespace
{
TEST_F(MonsterAITest, AnAttackElementHitsOnceAndASelfHealStopsAtTheMaximum)
{
    TMonsterAIElement::LoadData(files_.Write(
        "Monster_AI_Element.xml", "<MonsterAI><Element Number=\"1\" Class=\"2\" Type=\"21\" SuccessRate=\"100\" />"
                                  "<Element Number=\"2\" Class=\"3\" Type=\"31\" SuccessRate=\"100\" /></MonsterAI>"));
    OBJECT_DATA& m = Watching(61);
    OBJECT_DATA& u = gObj[kUser];
    u.Life = u.MaxLife = 100000;
    m.TargetNumber = static_cast<int16_t>(kUser);
    m.AttackRate = 100000; // every blow lands
    ClearSent();
    TMonsterAIElement::FindAIElement(1)->Run(0, nullptr);
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0xDF).size(), 1u) << "the attack request is the one hit";

    m.Life = m.MaxLife - 1;
    for (int i = 0; i < 3; ++i)
        TMonsterAIElement::FindAIElement(2)->Run(0, nullptr);
    EXPECT_EQ(m.Life, m.MaxLife + m.AddLife);
}

TEST_F(MonsterAITest, AMemberWithoutAFreeCellGivesItsSlotBackAndEndsTheCreation)
{
    ASSERT_TRUE(TerrainFile().Fill(0, 0, 255, 255, MAP_ATTR_WALL).LoadInto(MapC[0], dir_, 0, "walls.att"));
    TMonsterAIGroup::LoadData(files_.Write(
        "Monster_AI_Group.xml",
        "<MonsterAI><Group Number=\"2\" GUID=\"0\" MonsterIndex=\"9\" Rank=\"0\" StartAI=\"1\" CreateType=\"1\" "
        "MapNumber=\"0\" StartX=\"50\" StartY=\"50\" /><Group Number=\"2\" GUID=\"1\" MonsterIndex=\"2\" Rank=\"1\" "
        "StartAI=\"1\" CreateType=\"0\" MapNumber=\"0\" StartX=\"50\" StartY=\"50\" /></MonsterAI>"));
    TMonsterAIGroup::CreateGroupMonsters(2);
    EXPECT_EQ(TMonsterAIGroup::FindGroupLeader(2), -1);
    EXPECT_EQ(TMonsterAIGroup::FindGroupMemberObjectIndex(2, 1), -1) << "the later member is not created";
    for (int i = 0; i < kMonsters; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY) << "slot " << i;
}
} // namespace
