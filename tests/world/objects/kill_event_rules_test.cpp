// Which event answers the questions of a kill's experience and its murder rules, and of the position check:
// the devil square's own shares, a chaos castle's factor, the bonus window's rates and the event map's points;
// the team match's and the chaos castles' kills that are no murder; the chaos castles' unchecked positions and
// the temple's gates. One table of cases each, with the log lines and frames in their order.
#include "tests/world/objects/death_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "platform/crt_random.h"
#include "support/temp_dir.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/world/bonus_event.h"
#include "world/data/experience.h"
#include "world/objects/object_tick.h"
#include "world/objects/death_penalty.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{
class KillEventRulesTest : public DeathFixture
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kBob = kFirstUser + 1;

    void SetUp() override
    {
        DeathFixture::SetUp();
        castleState_ = g_ChaosCastle.Castle(0).State;
        castleFactor_ = g_ChaosCastle.Castle(0).ExpMultiplier;
        finalState_ = g_ChaosCastleFinal.Arena().State;
        temple_ = g_IllusionTempleEvent.TempleOfMap(45)->State;
        templeSlot_ = g_IllusionTempleEvent.TempleOfMap(45)->Users[0];
        arena_ = g_TvTEvent.Arenas[0];
        points_ = g_EventMapPointIntegration.DevilSquareKillPoint;
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        RestoreCastle();
        g_ChaosCastleFinal.Arena().State = finalState_;
        g_IllusionTempleEvent.TempleOfMap(45)->State = temple_;
        g_IllusionTempleEvent.TempleOfMap(45)->Users[0] = templeSlot_;
        g_TvTEvent.Arenas[0] = arena_;
        g_EventMapPointIntegration.DevilSquareKillPoint = points_;
        BonusWindow(false);
        for (int map : {18, 45, 97})
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map));
        DeathFixture::TearDown();
    }

    // A bonus window in force all week (experience +1, master experience +2), or none.
    void BonusWindow(bool on)
    {
        const std::string xml = on ? "<BonusEvent Enable=\"1\" DisplayNotice=\"0\"><Event DayOfWeek=\"-1\" "
                                     "StartHour=\"0\" EndHour=\"24\" ExpMultiplier=\"1\" MasterExpMultiplier=\"2\" "
                                     "ItemDropBonus=\"0\" ExcDropBonus=\"0\" /></BonusEvent>"
                                   : "<BonusEvent Enable=\"1\" DisplayNotice=\"0\" />";
        ASSERT_TRUE(g_BonusEvent.Load(bonusDir_.Write("BonusEvent.xml", xml)));
        g_BonusEvent.Tick();
        g_BonusEvent.Enable = 0;
    }

    void RestoreCastle()
    {
        g_ChaosCastle.Castle(0).State = castleState_;
        g_ChaosCastle.Castle(0).ExpMultiplier = castleFactor_;
    }

    EffectTrace trace_;
    TempDir bonusDir_;
    int castleState_ = 0;
    float castleFactor_ = 0;
    int finalState_ = 0;
    uint8_t temple_ = 0;
    ITR_USER_SLOT templeSlot_{};
    TvTArena arena_;
    int32_t points_ = 0;
};

struct ExperienceCase
{
    const char* name;
    int map;
    std::function<void(OBJECT_DATA& player)> setUp;
    uint32_t experience;
    std::vector<std::string> heads;
};
} // namespace

TEST_F(KillEventRulesTest, TheEventOfTheMapAnswersTheShareOfAKill)
{
    const std::vector<ExperienceCase> cases = {
        {"a plain map", 0, [](OBJECT_DATA&) {}, 72, {"log: [Single] Experience : Map[NONE (0)]-(100,100) [alice][alice](10) Experience: 14580 + 72  MonsterClass : 14"}},
        {"the devil square shares by its own rule", 9, [](OBJECT_DATA&) {}, 78, {"log: [Devil Square Monster (Single)] Experience : Map[NONE (9)]-(100,100) [alice][alice](10) Experience: 14580 + 78  MonsterClass : 14"}},
        {"a chaos castle's factor", 18,
         [](OBJECT_DATA& p) {
             p.ChaosCastleIndex = 0;
             g_ChaosCastle.Castle(0).ExpMultiplier = 2.0f;
         },
         146, {"log: [Single] Experience : Map[NONE (18)]-(100,100) [alice][alice](10) Experience: 14580 + 146  MonsterClass : 14"}},
        {"the bonus window's rate", 0, [this](OBJECT_DATA&) { BonusWindow(true); }, 144, {"log: [Single] Experience : Map[NONE (0)]-(100,100) [alice][alice](10) Experience: 14580 + 144  MonsterClass : 14"}},
        {"the bonus window's master rate", 0,
         [this](OBJECT_DATA& p) {
             BonusWindow(true);
             p.Level = 400;
             p.ChangeUp = 2;
             p.Experience = gObjLevelExperience(399);
             p.mlExperience = 1000;
             p.mlNextExp = 1000000;
         },
         9, {"log: Master Experience : Map[NONE (0)]-(100,100) [alice][alice](400)(0) 1000 + 9 MonsterClass : 14"}},
    };
    for (const ExperienceCase& c : cases)
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", 10);
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        alice.MapNumber = wolf.MapNumber = static_cast<uint16_t>(c.map);
        c.setUp(alice);
        platform::srand(1); // the devil square draws from its share
        trace_.Clear();
        bool message = true;
        int zen = 0;
        EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 100, message, zen), c.experience) << c.name;
        EXPECT_EQ(trace_.Heads(), c.heads) << c.name;
        BonusWindow(false);
        RestoreCastle();
    }
}

TEST_F(KillEventRulesTest, TheDevilSquareSharesAPartyKillAndCountsItsPoints)
{
    gParty.SetMembersForTest(7, {kAlice, kBob, -1, -1, -1});
    auto party = [](int map, const char* kind, int each) {
        const std::string tail = "Experience: 14580 + " + std::to_string(each) + "  MonsterClass : 14";
        const std::string place = "Map[NONE (" + std::to_string(map) + ")]-(";
        return std::vector<std::string>{"log: [" + std::string(kind) + "] Experience : " + place + "100,100) [alice][alice](10) " + tail,
                                        "client 6: C3 0C 9C 00",
                                        "log: [" + std::string(kind) + "] Experience : " + place + "101,100) [bob][bob](10) " + tail,
                                        "client 7: C3 0C 9C 00"};
    };
    const std::vector<std::string> partyHeads[] = {party(0, "PARTY EXP", 87),
                                                   party(9, "Devil Square Monster (Party)", 125)};
    for (int map : {0, 9})
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", 10);
        OBJECT_DATA& bob = Player(kBob, "bob", 10, 0, 101, 100);
        alice.PartyNumber = bob.PartyNumber = 7;
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        alice.MapNumber = bob.MapNumber = wolf.MapNumber = static_cast<uint16_t>(map);
        Hit(wolf, 0, kAlice, 60);
        platform::srand(1);
        trace_.Clear();
        gObjPartyExperience(&alice, &wolf, 25, 0);
        EXPECT_EQ(trace_.Heads(), partyHeads[map == 9]) << "party on map " << map;
    }

    LoadExpFormulas({"%d*10", "%d*20", "", "%d*%d/%d", "%d*%d/%d"});
    g_EventMapPointIntegration.Enable = 1;
    g_EventMapPointIntegration.DevilSquareKillPoint = 5;
    for (int map : {0, 9})
    {
        // A master earns event map points.
        OBJECT_DATA& alice = Player(kAlice, "alice", 400);
        alice.ChangeUp = 2;
        alice.Experience = gObjLevelExperience(399);
        alice.mlExperience = 1000;
        alice.mlNextExp = 1000000;
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        alice.MapNumber = wolf.MapNumber = static_cast<uint16_t>(map);
        gObjMonsterExpLevel(wolf) = 5;
        Hit(wolf, 0, kAlice, 60);
        trace_.Clear();
        gObjShareLevelExperience(&wolf, &alice, 40);
        std::vector<std::string> heads = {"log: Master Experience : Map[NONE (" + std::to_string(map) +
                                              ")]-(100,100) [alice][alice](400)(0) 1000 + 30 MonsterClass : 14",
                                          "client 6: C3 0C 9C 00"};
        if (map == 9) // the devil square's map counts the kill's points
            heads.push_back("log: [EventMap_INTGRTN][AddSoloPoint] byEventType :[3], FLAG:[1] ACC:alice, NAME:alice, "
                            "Point:5, dwAddPoint:5");
        EXPECT_EQ(trace_.Heads(), heads) << "level experience on map " << map;
    }
}

TEST_F(KillEventRulesTest, TheEventsTellWhichKillOfAPlayerIsNoMurder)
{
    const std::vector<std::string> murder = {"client 6: C1 07 F3 08", "client 6: C1 1A 0D 01",
          "log: [Aldric][Aldric] PK Info Set (Killed Player) Origin(PkLevel:3, PkCount:0) Changed(PkLevel:4, PkCount:1)"};
    const struct Case
    {
        const char* name;
        int map;
        std::function<void(OBJECT_DATA& killer, OBJECT_DATA& victim)> setUp;
        int pkLevel;
        std::vector<std::string> heads;
    } cases[] = {
        {"a plain map", 0, [](OBJECT_DATA&, OBJECT_DATA&) {}, 4, murder},
        {"both fight in the team match", 0,
         [](OBJECT_DATA& k, OBJECT_DATA& v) {
             TvTArena& arena = g_TvTEvent.Arenas[0];
             arena.Frame.State = TVT_STATE_PLAYING;
             arena.EventMap = 0;
             arena.Players[0] = {k.m_Index, TVT_TEAM_BLUE, 0, 0};
             arena.Players[1] = {v.m_Index, TVT_TEAM_RED, 0, 0};
         },
         3, {}},
        {"only the killer fights in the team match", 0,
         [](OBJECT_DATA& k, OBJECT_DATA&) {
             TvTArena& arena = g_TvTEvent.Arenas[0];
             arena.Frame.State = TVT_STATE_PLAYING;
             arena.EventMap = 0;
             arena.Players[0] = {k.m_Index, TVT_TEAM_BLUE, 0, 0};
         },
         4, murder},
        {"a chaos castle's battle", 18, [](OBJECT_DATA&, OBJECT_DATA&) { g_ChaosCastle.Castle(0).State = CC_STATE_PLAYING; },
         3, {}},
        {"a chaos castle out of battle", 18, [](OBJECT_DATA&, OBJECT_DATA&) {}, 4, murder},
        {"the final's battle", 97, [](OBJECT_DATA&, OBJECT_DATA&) { g_ChaosCastleFinal.Arena().State = 2; }, 3, {}},
        {"the final's map out of battle", 97, [](OBJECT_DATA&, OBJECT_DATA&) {}, 4, murder},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& aldric = Player(kAlice, "Aldric", 50);
        OBJECT_DATA& bertil = Player(kBob, "Bertil", 50, 0, 101, 100);
        gMapAttribute.m_Rows[c.map].PkLevelIncrease = 1;
        aldric.MapNumber = bertil.MapNumber = static_cast<uint16_t>(c.map);
        c.setUp(aldric, bertil);
        trace_.Clear();
        gObjSetPkKiller(&aldric, &bertil, 0);
        EXPECT_EQ(aldric.PkLevel, c.pkLevel) << c.name;
        EXPECT_EQ(trace_.Heads(), c.heads) << c.name;
        g_TvTEvent.Arenas[0] = arena_;
        RestoreCastle();
        g_ChaosCastleFinal.Arena().State = finalState_;
        gMapAttribute.m_Rows[c.map] = MapAttributeRow{};
    }
}

TEST_F(KillEventRulesTest, TheEventsOfTheMapKeepOrSendAUserOnABlockedCell)
{
    for (int map : {18, 45, 97})
        ASSERT_TRUE(TerrainFile().Fill(95, 95, 105, 105, MAP_ATTR_WALL).LoadInto(MapC[map], dir_, map));
    auto moved = [](int map, int gate) {
        return std::vector<std::string>{"log: [ CHECK POSITION ] DbgName[2] [alice][alice] Map[" + std::to_string(map) +
                                            "]-(100,100) Invalid location causes to force to move",
                                        "log: Gate information error: -1 (Gate 75)",
                                        "log: Cannnot find gate number " + std::to_string(gate) + " (user LINE)",
                                        "client 6: C3 0B 1C 00", "client 6: C2 00 41 12", "client 6: C1 18 F8 07"};
    };
    // A temple's battle runs with him in its first slot, on that team.
    auto inTeam = [](uint8_t team) {
        return [team](OBJECT_DATA& o) {
            CIllusionTempleProcess_Renewal& t = *g_IllusionTempleEvent.TempleOfMap(45);
            t.State = 2;
            t.Users[0].User = o.m_Index;
            t.Users[0].Team = team;
            o.IllusionTempleSlot = 0;
        };
    };
    const struct Case
    {
        const char* name;
        int map;
        int serverType;
        std::function<void(OBJECT_DATA&)> setUp;
        int moved;
        std::vector<std::string> heads;
    } cases[] = {
        {"a chaos castle's battle keeps him", 18, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA&) { g_ChaosCastle.Castle(0).State = CC_STATE_PLAYING; }, 0, {}},
        {"a chaos castle out of battle", 18, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, 1, moved(18, 17)},
        {"the final's battle on the battlefield keeps him", 97, SERVER_TYPE_BATTLEFIELD,
         [](OBJECT_DATA&) { g_ChaosCastleFinal.Arena().State = 2; }, 0, {}},
        {"the final's battle off the battlefield", 97, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA&) { g_ChaosCastleFinal.Arena().State = 2; }, 1, moved(97, 17)},
        {"a temple's battle sends the first team through its gate", 45, SERVER_TYPE_NORMAL,
         inTeam(0), 1, moved(45, 148)},
        {"a temple's battle sends the second team through its gate", 45, SERVER_TYPE_NORMAL,
         inTeam(1), 1, moved(45, 154)},
        {"a temple's battle without his team", 45, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA&) { g_IllusionTempleEvent.TempleOfMap(45)->State = 2; }, 1, moved(45, 17)},
        {"a temple out of battle", 45, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, 1, moved(45, 17)},
    };
    for (const Case& c : cases)
    {
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& alice = User(kAlice, "alice", c.map, 100, 100);
        alice.Level = 50;
        c.setUp(alice);
        trace_.Clear();
        EXPECT_EQ(gObjCheckPosition(&alice), c.moved) << c.name;
        // The gate-move line names the source line it was written from, which moves with every edit.
        std::vector<std::string> heads = trace_.Heads();
        for (std::string& h : heads)
            h = std::regex_replace(h, std::regex(R"(\(user \d+\))"), "(user LINE)");
        EXPECT_EQ(heads, c.heads) << c.name;
        RestoreCastle();
        g_ChaosCastleFinal.Arena().State = finalState_;
        g_IllusionTempleEvent.TempleOfMap(45)->State = temple_;
        g_IllusionTempleEvent.TempleOfMap(45)->Users[0] = templeSlot_;
    }
}
