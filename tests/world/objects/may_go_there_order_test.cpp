// Who may refuse a user the map a gate move or a warp takes him to, in which order, and what each refusal
// sends and logs: the castle entrance of the siege world, the mount and flight rules of the water and the sky,
// the Raklion boss field and its entrance, then the Kalima gate that vanishes once he leaves Kalima, before the
// VIP rule; on a warp, the castle warp.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/gate_move_trace.h"

#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/world/raklion.h"
#include "world/objects/map_attribute.h"
#include "world/objects/object_moves.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kKalimaGate = 0; // the summoned gate's slot among the monsters

class MayGoThereOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        for (int map : {10, 24, 57, 58})
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "m" + std::to_string(map) + ".att"));
        // 97 the castle entrance (here onto the sky map), 290 onto the boss field, 291 and 292 to its entrance,
        // 2 to the Meadow
        LoadGates(Gate(97, 10, 20, 20, 20, 20) + Gate(290, 58, 60, 60, 60, 60) + Gate(291, 57, 70, 70, 70, 70) +
                  Gate(292, 57, 80, 80, 80, 80) + Gate(2, 1, 104, 232, 104, 232));
        LoadTexts({{153, "The gate is closed."},
                   {167, "The battle holds the castle."},
                   {169, "The castle is closed."},
                   {297, "The boss field is closed."},
                   {298, "The boss field holds you."},
                   {415, "You need VIP level %d."}});
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        ResetStates();
        gMoveCommand.LoadMoveReq(dir_.Write("NoWarps.xml", "<WarpSettings />").c_str());
        GateTest::TearDown();
    }
    static void ResetStates()
    {
        gConfigread.ServerType = 0;
        g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
        g_CastleSiege.SideEntryFlag = 0;
        g_CastleSiege.OpenEntryFlag = 0;
        g_CastleSiegeSync.CastleState = 0;
        std::memset(g_CastleSiegeSync.OwnerGuild, 0, sizeof g_CastleSiegeSync.OwnerGuild);
        g_Raklion.State = 0;
        CRaklionBattleUserMng::ResetAllData();
        gMapAttribute.m_Rows[1] = MapAttributeRow{};
    }
    OBJECT_DATA& Player(int map)
    {
        OBJECT_DATA& u = User(kFirstUser, "hero", map, 100, 100);
        u.Level = 50;
        return u;
    }
    // A Kalima gate the user summoned, entered twice.
    void SummonKalimaGate(OBJECT_DATA& u)
    {
        OBJECT_DATA& gate = Monster(kKalimaGate, 152, 24, 101, 100);
        gate.Attribute = 51;
        gate.KalimaGateEnterCount = 2;
        u.KalimaGateExist = 1;
        u.KalimaGateIndex = kKalimaGate;
    }

    EffectTrace trace_;
};

TEST_F(MayGoThereOrderTest, TheCastleTheMountsRaklionAndKalimaAnswerInThisOrderBeforeTheVipRule)
{
    const std::vector<std::string> stays = HeroShownAt(97, 0, 100, 100);
    const std::string vanished =
        "log: [Kalima] [hero][hero] Kalima Gate Vanished - User MoveGate (SummonIndex:0, EnterCount:2)";
    const struct Case
    {
        const char* name;
        int map;
        int gate;
        bool kalimaGate; // he summoned one, on his map
        void (*prepare)(OBJECT_DATA&);
        int moved;
        std::vector<std::string> lines;
    } cases[] = {
        {"the castle entrance in the battle, on no side", 0, 97, false,
         [](OBJECT_DATA&) { g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE; }, 0,
         Joined({{NoticeLine(6, "The battle holds the castle.")}, stays})},
        {"the castle entrance closed to a stranger", 0, 97, false, [](OBJECT_DATA&) {}, 0,
         Joined({{NoticeLine(6, "The castle is closed.")}, stays})},
        {"the open castle entrance, then the sky without wings", 0, 97, false,
         [](OBJECT_DATA&) { g_CastleSiege.OpenEntryFlag = 1; }, 0,
         Joined({{NoticeLine(6, "The gate is closed.")}, stays})},
        {"the battle side entrance, then the sky without wings", 0, 97, false,
         [](OBJECT_DATA& u) {
             g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE;
             u.CastleSide = 1;
         },
         0, Joined({{NoticeLine(6, "The gate is closed.")}, stays})},
        {"the boss field while the boss fights, the Kalima gate stays", 24, 290, true,
         [](OBJECT_DATA&) { g_Raklion.State = 7; }, 0,
         Joined({{NoticeLine(6, "The boss field is closed.")}, HeroShownAt(290, 24, 100, 100)})},
        {"the boss field, then the Kalima gate vanishes", 24, 290, true, [](OBJECT_DATA&) {}, 1,
         Joined({{"client 6: C1 06 D1 11 00 00",
                  "log: [ RAKLION ][ Battle User ] Add User [hero][hero] Current Battle User:1", vanished,
                  HeroMoved(24, 100, 100, 58, 60, 60)},
                 HeroShownAt(290, 58, 60, 60)})},
        {"out of the boss field while the boss fights", 58, 292, false, [](OBJECT_DATA&) { g_Raklion.State = 8; },
         0, Joined({{NoticeLine(6, "The boss field holds you.")}, HeroShownAt(292, 58, 100, 100)})},
        {"out of the boss field", 58, 292, false,
         [](OBJECT_DATA& u) { CRaklionBattleUserMng::AddUser(u.m_Index); }, 1,
         Joined({{"log: [ RAKLION ][ BattleUser ] Delete User - [hero][hero] Current Battle User:0",
                  HeroMoved(58, 100, 100, 57, 80, 80)},
                 HeroShownAt(292, 57, 80, 80)})},
        {"to the entrance by another gate: its state", 0, 291, false, [](OBJECT_DATA&) { g_Raklion.State = 3; }, 1,
         Joined({{"client 6: C1 06 D1 11 03 00", HeroMoved(0, 100, 100, 57, 70, 70)}, HeroShownAt(291, 57, 70, 70)})},
        {"out of Kalima the gate vanishes before the VIP rule refuses", 24, 2, true,
         [](OBJECT_DATA&) { gMapAttribute.m_Rows[1].VipLevel = 2; }, 0,
         Joined({{vanished, NoticeLine(6, "You need VIP level 2.")}, HeroShownAt(2, 24, 100, 100)})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetStates();
        gObjResetRecord(kKalimaGate);
        gConfigread.ServerType = c.gate == 97 ? SERVER_TYPE_CASTLE_SIEGE : 0;
        OBJECT_DATA& u = Player(c.map);
        if (c.kalimaGate)
            SummonKalimaGate(u);
        c.prepare(u);
        trace_.Clear();
        EXPECT_EQ(gObjMoveGate(u.m_Index, c.gate), c.moved);
        EXPECT_EQ(trace_.Lines(), c.lines);
        EXPECT_EQ(CRaklionBattleUserMng::IsBattleUser(u.m_Index), c.gate == 290 && c.moved == 1);
    }
}

// The castle warp is closed during the battle and to all but the owners and their union; the other warps pay
// no heed to the castle.
TEST_F(MayGoThereOrderTest, TheCastleWarpLetsOnlyTheOwnersGoAndNoneDuringTheBattle)
{
    gMoveCommand.LoadMoveReq(dir_.Write("MoveReq.xml", "<WarpSettings>"
                                                       "<Warp Index=\"24\" ServerName=\"Castle\" ClientName=\"Castle\" "
                                                       "MinLevel=\"1\" GateNumber=\"2\" MaxReset=\"100\" />"
                                                       "<Warp Index=\"1\" ServerName=\"Meadow\" ClientName=\"Meadow\" "
                                                       "MinLevel=\"1\" GateNumber=\"2\" MaxReset=\"100\" />"
                                                       "</WarpSettings>")
                                 .c_str());
    auto went = [](const char* warp) {
        return Joined({{HeroMoved(0, 100, 100, 1, 104, 232)}, HeroShownAt(2, 1, 104, 232),
                       {std::string("log: [hero][hero] [Using Warp to: ") + warp + "] Success : reduces money 0 - 1",
                        "client 6: C3 12 22 FE 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}});
    };
    const struct Case
    {
        const char* name;
        int warp;
        int castleState;
        bool owner;
        int moved;
        std::vector<std::string> lines;
    } cases[] = {
        {"the castle in the battle, to its owner", 24, 7, true, 0, {}},
        {"the castle to a stranger", 24, 0, false, 0, {}},
        {"the castle to its owner", 24, 0, true, 1, went("Castle")},
        {"another warp in the battle", 1, 7, false, 1, went("Meadow")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetStates();
        OBJECT_DATA& u = Player(0);
        std::strcpy(u.lpUserData->GuildName, "Lions");
        std::strcpy(g_CastleSiegeSync.OwnerGuild, c.owner ? "Lions" : "Wolves");
        g_CastleSiegeSync.CastleState = c.castleState;
        trace_.Clear();
        EXPECT_EQ(gMoveCommand.WarpByNumber(&u, c.warp), c.moved);
        EXPECT_EQ(trace_.Lines(), c.lines);
    }
}
} // namespace
