// The classes that bend the monster rules: Lord Silvester's entrance and life phases, Kundun's refill,
// traps, guards and the wandering quest NPCs.
#include "monster_fixture.h"

#include "world/events/siege/arca_battle.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/kundun_event.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/lua_host.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/custom_attack.h"
#include "world/economy/offline_trade.h"
#include "world/monsters/monster_bosses.h"
#include "world/objects/quest_npc_teleport.h"
#include "world/objects/death_penalty.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/user_second_steps.h"
#include "world/handlers/client/movement_requests.h"
#include "world/handlers/client/pet_window_requests.h"
#include "world/handlers/client/npc_talk.h"
#include "world/quests/quest_info.h"

#include <cstring>
#include <functional>
#include <tuple>

namespace
{
class MonsterBossTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        ASSERT_TRUE(LoadOpenTerrain(MapC[LORD_SILVESTER_MAP], LORD_SILVESTER_MAP));
        gLordSilvester.Attacked = 0;
        gLordSilvester.Locked = 0;
        gLordSilvester.LockTick = 0;
    }
    void TearDown() override
    {
        LordSilvesterUnlockEntrance();
        gLordSilvester.Locked = 0;
        g_KundunEvent.HP = 0;
        g_KundunEvent.LogSaveTime = 0;
        g_Crywolf.KundunRefillOff = 0;
        MonsterTest::TearDown();
    }
    bool Walled(int x, int y) const
    {
        return (MapC[LORD_SILVESTER_MAP].GetCellAttribute(x, y) & MAP_ATTR_WALL) != 0;
    }
};
} // namespace

TEST_F(MonsterBossTest, LordSilvesterLocksItsEntranceWhileItChasesAndOpensItAfterAMinuteOfRest)
{
    OBJECT_DATA& boss = Monster(0, LORD_SILVESTER_CLASS, LORD_SILVESTER_MAP, 130, 110);
    boss.MaxLife = 100000;
    boss.Life = 100000;
    User(kFirstUser, "inside", LORD_SILVESTER_MAP, 128, 100);
    User(kFirstUser + 1, "outside", 0, 128, 100);

    LordSilvesterChasing(boss);
    EXPECT_TRUE(LordSilvesterEntranceLocked());
    for (const auto& [x, y] : {std::pair{119, 93}, std::pair{122, 95}, std::pair{110, 122}, std::pair{151, 110}})
        EXPECT_TRUE(Walled(x, y)) << x << "," << y;
    EXPECT_FALSE(Walled(118, 93));
    const auto locked = FramesTo(kFirstUser, 0xC1, 0x46);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0],
              (std::vector<uint8_t>{0xC1, 31,  0x46, 0,   4,   0,   6,   119, 93,  122, 95,  131, 95,  134, 97, 149,
                                    107,  151, 110,  140, 129, 142, 132, 122, 128, 124, 131, 110, 118, 112, 122}));
    EXPECT_TRUE(FramesTo(kFirstUser + 1, 0xC1, 0x46).empty()) << "only users on map 100";
    EXPECT_TRUE(Logged("[LORDSILVESTER] Attacker found - Entrance locked"));

    ClearSent();
    Advance(59999);
    LordSilvesterIdle(boss);
    EXPECT_TRUE(LordSilvesterEntranceLocked()) << "locked for less than a minute";
    boss.Life = 30000;
    Advance(1);
    LordSilvesterIdle(boss);
    EXPECT_FALSE(LordSilvesterEntranceLocked());
    EXPECT_FALSE(Walled(119, 93));
    EXPECT_DOUBLE_EQ(boss.Life, boss.MaxLife) << "restored to full life";
    const auto opened = FramesTo(kFirstUser, 0xC1, 0x46);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][5], 1);
    EXPECT_TRUE(Logged("[LORDSILVESTER] Full HP Restored, Entrance unlocked"));
}

TEST_F(MonsterBossTest, LordSilvesterRefillsWhileNobodySeesItAndReturnsToItsFirstPhase)
{
    OBJECT_DATA& boss = Monster(0, LORD_SILVESTER_CLASS, LORD_SILVESTER_MAP, 130, 110);
    boss.MaxLife = 100000;
    boss.Life = 35000;
    boss.BossPhase = 3;
    const struct
    {
        double life;
        int phase;
    } steps[] = {{45000, 2}, {55000, 1}, {65000, 1}, {75000, 0}};
    for (const auto& step : steps)
    {
        LordSilvesterIdle(boss);
        EXPECT_DOUBLE_EQ(boss.Life, step.life);
        EXPECT_EQ(boss.BossPhase, step.phase) << step.life;
    }
    OBJECT_DATA& watcher = User(kFirstUser, "watcher", LORD_SILVESTER_MAP, 131, 110);
    SeeEachOther(0, watcher.m_Index);
    LordSilvesterIdle(boss);
    EXPECT_DOUBLE_EQ(boss.Life, 75000) << "no refill while someone sees it";
}

TEST_F(MonsterBossTest, AnEscortsDeathClearsItFromItsOwner)
{
    OBJECT_DATA& boss = Monster(0, LORD_SILVESTER_CLASS, LORD_SILVESTER_MAP, 130, 110);
    boss.EscortIndex[0] = 1;
    boss.EscortIndex[1] = 2;
    boss.EscortIndex[2] = -1;
    LordSilvesterEscortDied(0, 2);
    EXPECT_EQ(boss.EscortIndex[1], -1);
    EXPECT_EQ(boss.EscortIndex[0], 1);
    LordSilvesterEscortDied(kFirstUser, 1); // a user is no owner
    EXPECT_EQ(boss.EscortIndex[0], 1);
}

TEST_F(MonsterBossTest, KundunRefillsEverySecondWithAnExtraAfterHPRefills)
{
    OBJECT_DATA& kundun = Monster(0, KUNDUN_CLASS, 0, 50, 50);
    kundun.MaxLife = 1000;
    kundun.Life = 500.7;
    g_KundunEvent.HP = 2;
    KundunHpRefill(0, 10);
    EXPECT_DOUBLE_EQ(kundun.Life, 510) << "the whole part of the life, plus the second's amount";
    KundunHpRefill(0, 10);
    KundunHpRefill(0, 10);
    EXPECT_EQ(kundun.KundunRefillCount, 3);
    const double before = kundun.Life;
    KundunHpRefill(0, 10);
    EXPECT_EQ(kundun.KundunRefillCount, 0) << "past HP the counter restarts, with an extra below HP";
    EXPECT_GE(kundun.Life, before + 10);
    EXPECT_LT(kundun.Life, before + 12);
    g_Crywolf.KundunRefillOff = 1;
    const double now = kundun.Life;
    KundunHpRefill(0, 10);
    EXPECT_DOUBLE_EQ(kundun.Life, now);
    g_Crywolf.KundunRefillOff = 0;
    kundun.Life = 995;
    KundunHpRefill(0, 10);
    EXPECT_DOUBLE_EQ(kundun.Life, 1000) << "capped at the maximum";
    kundun.Live = 0;
    kundun.Life = 10;
    KundunHpRefill(0, 10);
    EXPECT_DOUBLE_EQ(kundun.Life, 10) << "nothing for a dead boss";
}

TEST_F(MonsterBossTest, ATrapStrikesAlongItsRow)
{
    LoadMonsters(MonsterRow(100, "Thorn", "MoveRange=\"0\" AttackRange=\"2\" MoveSpeed=\"700\" AttackSpeed=\"1500\""));
    OBJECT_DATA& trap = Monster(0, 100, 0, 50, 50);
    ASSERT_EQ(gObjInitMonsterByClass(0, 100), 1);
    trap.Dir = 3;
    struct Case
    {
        int x, y;
        bool struck;
    };
    for (const Case& c : {Case{53, 50, true}, Case{49, 50, false}, Case{54, 50, false}, Case{52, 51, false}})
    {
        trap.ActionFlags = 0;
        trap.TargetNumber = -1;
        gObjResetViewportLists(&trap);
        User(kFirstUser, "walker", 0, c.x, c.y);
        SeeEachOther(0, kFirstUser);
        gObjTrapAct(&trap);
        EXPECT_EQ(trap.TargetNumber == kFirstUser, c.struck) << c.x << "," << c.y;
        EXPECT_EQ(trap.ActionDelay, c.struck ? 1500 : 700);
    }
}

TEST_F(MonsterBossTest, GuardsSpeakByTheirChanceEvenWhenTheChanceIsZero)
{
    const auto saved =
        std::make_tuple(gConfigread.GuardSpeak, gConfigread.GuardSpeakMsg, gConfigread.GuardSpeakChance);
    gConfigread.GuardSpeak = 1;
    gConfigread.GuardSpeakMsg = "Halt!";
    gConfigread.GuardSpeakChance = 0;
    OBJECT_DATA& guard = Monster(0, 247, 0, 50, 50, OBJ_NPC);
    User(kFirstUser, "visitor", 0, 52, 50);
    SeeEachOther(0, kFirstUser);
    GuardSpeak(guard);
    const auto speech = FramesTo(kFirstUser, 0xC1, 0x01);
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(std::string(speech[0].begin() + 5, speech[0].begin() + 10), "Halt!");
    ClearSent();
    guard.PkCount = 1;
    GuardSpeak(guard);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x01).empty()) << "a guard with a kill of its own keeps silent";
    std::tie(gConfigread.GuardSpeak, gConfigread.GuardSpeakMsg, gConfigread.GuardSpeakChance) = saved;
}

TEST_F(MonsterBossTest, TheWanderingQuestNpcMovesAfterItsTimeNeverToItsLastPlaceAndNotWhileTalking)
{
    const int32_t savedTime = gQuestNPCTeleportTime;
    gQuestNPCTeleportTime = 3;
    for (int m : {2, 3, 7})
        ASSERT_TRUE(LoadOpenTerrain(MapC[m], m));
    QuestNpcTeleport marlon("Marlon", 229);
    OBJECT_DATA& npc = Monster(0, 229, 0, 137, 87, OBJ_NPC);
    for (int second = 1; second <= 3; ++second)
        marlon.Tick(0);
    EXPECT_EQ(npc.MapNumber, 0);
    EXPECT_EQ(npc.X, 137);
    int last = -1;
    for (int move = 0; move < 20; ++move)
    {
        marlon.Tick(0);
        ASSERT_NE(marlon.LastSpot(), last) << "never the place it just left";
        last = marlon.LastSpot();
        const QuestNpcSpot& spot = QuestNpcTeleport::Spots[last];
        ASSERT_EQ(npc.MapNumber, spot.Map);
        ASSERT_EQ(npc.X, spot.X);
        ASSERT_EQ(npc.Y, spot.Y);
        EXPECT_EQ(npc.STATE, OBJ_STATE_CREATED);
        for (int second = 1; second <= 3; ++second)
            marlon.Tick(0);
    }
    EXPECT_TRUE(Logged("[Quest] Marlon Teleport MAP : "));
    marlon.TalkRefAdd();
    EXPECT_TRUE(Logged("Marlon RefCount Inc = 1"));
    const int spot = marlon.LastSpot();
    for (int second = 0; second < 10; ++second)
        marlon.Tick(0);
    EXPECT_EQ(marlon.LastSpot(), spot) << "not while a player talks to it";
    marlon.ResetForTest();
    gQuestNPCTeleportTime = savedTime;
}

namespace
{
// A class quest of the wandering NPC Marlon that a dark knight (class 1) is offered: his talk opens the quest window.
const char* const kMarlonQuest =
    "<ClassQuest><QuestInfo Index=\"0\" Type=\"2\" SubType=\"229\" Name=\"Trial\"><QuestJob>"
    "<Job Type=\"1\" ReqItemCat=\"14\" ReqItemIndex=\"25\" ItemLevel=\"0\" ItemCount=\"2\" MonsterMinLevel=\"-1\" "
    "MonsterMaxLevel=\"2\" DropRate=\"1000\" RewardSubType=\"0\" DarkKnight=\"1\" RewardType=\"201\" "
    "RewardCount=\"5\" LinkConditionIndex=\"0\" /></QuestJob></QuestInfo></ClassQuest>";

void CloseTheWindow(OBJECT_DATA& user, OBJECT_DATA&)
{
    const uint8_t close[] = {0xC1, 3, 0x31};
    CGWindowCloseRecv(close, sizeof(close), user.m_Index);
}

// A script raises Marlon's count as the quest scripts do, with no player named.
void ScriptRaisesMarlonsCount()
{
    CLuaHost host;
    ASSERT_EQ(luaL_dostring(host.GetLua(), "gQeustNpcTeleport_TalkRefAdd()"), LUA_OK);
}
} // namespace

// However a talk to a wandering NPC ends, the hold its talk raised is released once: the NPC moves on its next turn.
// A handler that clears the talker's interface or puts another window in the talk's place ends the talk too, with
// no release of its own: the NPC finds the talk's window gone on its turn.
TEST_F(MonsterBossTest, EveryWayOutOfATalkLetsTheWanderingQuestNpcMoveOnItsNextTurn)
{
    const int32_t savedTime = gQuestNPCTeleportTime;
    gQuestNPCTeleportTime = 0; // a free NPC moves on its first turn
    for (int m : {2, 3, 7})
        ASSERT_TRUE(LoadOpenTerrain(MapC[m], m));
    g_QuestInfo.LoadQuestInfo(files_.Write("QuestSystem.xml", kMarlonQuest));
    struct Case
    {
        const char* name;
        int npcClass;
        int userClass;    // 1 is offered Marlon's quest (window 10), 4 is not (no window)
        bool heldFirst;   // the talk leaves a window open that holds the NPC
        std::function<void(OBJECT_DATA& user, OBJECT_DATA& other)> end;
    };
    const Case cases[] = {
        {"Zyro's window (20) closes", 568, 1, true, CloseTheWindow},
        {"Marlon's quest window (10) closes", 229, 1, true, CloseTheWindow},
        {"Marlon's talk opens no window, twice more", 229, 4, false,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             for (int again = 0; again < 2; ++again)
                 NpcTalk(&gObj[0], &user);
         }},
        {"another talk follows", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA& other) {
             user.m_IfState = {}; // the window went without its close, as other windows' ends leave it
             NpcTalk(&other, &user);
         }},
        {"the talker leaves the game", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) { gObjLeaveGame(user.m_Index); }},
        {"the talker dies", 568, 1, true, [](OBJECT_DATA& user, OBJECT_DATA& other) { gObjUserDie(&user, &other); }},
        {"the talker is moved", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) { gObjTeleport(user.m_Index, 0, user.X + 3, user.Y); }},
        {"a script raises Marlon's count during the talk, then the window (10) closes", 229, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA& other) {
             ScriptRaisesMarlonsCount();
             CloseTheWindow(user, other);
         }},
        {"the talker goes into offline levelling", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             user.AutoAttackOn = 1;
             g_CustomAttack.OffLevelCommand(&user);
             ASSERT_EQ(user.OffLevel, 1);
         }},
        {"the talker's character becomes an offline shop", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             user.m_IfState = {}; // the window went without its close
             OfflineTrade::StartOffTrade(user.m_Index);
             ASSERT_EQ(user.OffTrade, 1);
         }},
        {"the cash shop's close clears the window", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             auto shop = std::tie(gConfigArdo.CashShopEnable, gConfigArdo.CashShopOpenOnAllZone);
             const auto saved = std::make_tuple(gConfigArdo.CashShopEnable, gConfigArdo.CashShopOpenOnAllZone);
             shop = std::make_tuple(1, 1);
             const uint8_t close[] = {0xC1, 5, 0xD2, 0x02, 1};
             CGCashShopOpen(close, sizeof(close), user.m_Index);
             shop = saved;
             ASSERT_EQ(user.m_IfState.use, 0u);
         }},
        {"a walk clears the talk window", 568, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             user.m_IfState.type = 3; // the talk window a dialogue leaves open
             user.PathTime = GetTickCount() - 1000; // its last walk a second ago
             user.lpUserData->AccountUnlocked = 1;
             const uint8_t walk[] = {0xC1, 6, 0xD7, static_cast<uint8_t>(user.X), static_cast<uint8_t>(user.Y), 0};
             CGPathMoveRecv(walk, sizeof(walk), user.m_Index);
             ASSERT_EQ(user.m_IfState.use, 0u);
         }},
        {"another player's trade request to the talker lapses and clears his window", 568, 1, true,
         [this](OBJECT_DATA& user, OBJECT_DATA&) {
             OBJECT_DATA& trader = User(kFirstUser + 1, "trader", 0, 137, 90);
             trader.m_IfState.use = 1;
             trader.m_IfState.type = INTERFACE_TRADE;
             trader.m_IfState.state = 0;
             trader.TargetNumber = static_cast<int16_t>(user.m_Index);
             trader.RequestTick = Now() - REQUEST_TIMEOUT_MS;
             gObjCheckRequestTimeout(&trader);
             ASSERT_EQ(user.m_IfState.use, 0u);
         }},
        {"a storage answer puts the obelisk war's mark box in Marlon's window's (10) place", 229, 1, true,
         [](OBJECT_DATA& user, OBJECT_DATA&) {
             const int32_t saved = gConfigArdo.EnableChaosMachine;
             gConfigArdo.EnableChaosMachine = 1;
             const uint8_t answer[12] = {0xC1, 12, 0xF8, 0x4D, 0, 0, static_cast<uint8_t>(user.m_Index),
                                         static_cast<uint8_t>(user.m_Index >> 8), 3, 0, 0, 0};
             g_ArcaBattle.DGAnsMarkReg(answer, sizeof(answer));
             gConfigArdo.EnableChaosMachine = saved;
             ASSERT_EQ(user.m_IfState.type, 7u);
             ASSERT_NE(user.m_IfState.use, 0u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuestNpcTeleport& record = *QuestNpcTeleport::OfClass(c.npcClass);
        record.ResetForTest();
        OBJECT_DATA& npc = Monster(0, c.npcClass, 0, 137, 87, OBJ_NPC);
        OBJECT_DATA& other = Monster(1, 247, 0, 137, 89, OBJ_NPC);
        OBJECT_DATA& talker = User(kFirstUser, "talker", 0, 137, 88);
        talker.Class = static_cast<uint16_t>(c.userClass);
        talker.QuestStateListSent = 1;
        std::memset(talker.ClassQuest, 0xFF, sizeof(talker.ClassQuest));
        NpcTalk(&npc, &talker);
        if (c.heldFirst)
        {
            ASSERT_EQ(record.Busy(), 1);
            QuestNpcTeleport::Step(0);
            ASSERT_EQ(record.LastSpot(), -1) << "held while the player talks";
        }
        c.end(talker, other);
        EXPECT_EQ(record.Busy(), 0);
        QuestNpcTeleport::Step(0);
        EXPECT_NE(record.LastSpot(), -1) << "free again after the talk";
        record.ResetForTest();
    }
    g_QuestInfo.LoadQuestInfo(files_.Write("QuestSystem.xml", "<ClassQuest/>"));
    gQuestNPCTeleportTime = savedTime;
}
