// The events' steps inside a gate move, a warp and an item's life on the ground, in the order they run and with
// what they send: the blood castle takes its quest weapon from a user as his move starts; the obelisk war gives
// or takes its guild buff once the destination is known and places its players on the war maps; the castle
// siege marks a user on the castle map whose move was refused during the battle; Raklion lets go of a user who
// warped off the boss field, and the illusion temple keeps a relic holder from warping; the blood castle marks
// its quest weapon dropped on the ground, and the temple notes its relic vanishing.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/gate_move_trace.h"
#include "tests/world/store_reset.h"

#include "world/economy/pexi_system.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/raklion.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kQuestWeapon = ItemCode(13, 19);
constexpr uint64_t kWeaponSerial = 0x1234;
constexpr int kObeliskGuildBuff = 187;
constexpr int kWinnersGate = 418; // to map 91
constexpr int kCompanionMap = 91;

class GateMoveEventStepsTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        for (int map : {11, 30, 45, 58, 91, 92})
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "m" + std::to_string(map) + ".att"));
        MapC[11].CreateItemRing(4);
        MapC[45].CreateItemRing(4);
        // 2 to the Meadow, 5 there for level 400, 418 the winners' gate to map 91, 427 a spawn gate of map 92
        LoadGates(Gate(2, 1, 104, 232, 104, 232) + Gate(5, 1, 104, 232, 104, 232, 0, 0, 400) +
                  Gate(418, 91, 50, 50, 50, 50) + Gate(427, 92, 60, 60, 60, 60));
        LoadTexts({{30, "You need level %d."}});
        // a war buff and the obelisk guild's buff
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml",
                                          "<BuffEffectManager><General>"
                                          "<Buff Index=\"179\" EffectType=\"179\" Name=\"War\"/>"
                                          "<Buff Index=\"187\" EffectType=\"187\" Name=\"Guild\"/>"
                                          "</General></BuffEffectManager>"));
        ResetEvents();
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        ResetEvents();
        gMoveCommand.LoadMoveReq(dir_.Write("NoWarps.xml", "<WarpSettings />").c_str());
        MapC[11].CreateItemRing(0);
        MapC[45].CreateItemRing(0);
        gBuffScriptLoader = *buffs_;
        GateTest::TearDown();
    }
    static void ResetEvents()
    {
        gConfigread.ServerType = 0;
        RebuildStores(g_BloodCastle, g_ArcaBattle, g_IllusionTempleEvent);
        g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
        g_AcheronGuardianEvent.State = 1;
        CRaklionBattleUserMng::ResetAllData();
    }
    OBJECT_DATA& Player(int map)
    {
        OBJECT_DATA& u = User(kFirstUser, "hero", map, 100, 100);
        u.Level = 50;
        return u;
    }
    static void GiveQuestWeapon(OBJECT_DATA& u)
    {
        g_BloodCastle.SetWeaponSerial(11, kQuestWeapon, kWeaponSerial);
        CItem& weapon = u.pInventory[12];
        weapon.m_Code = static_cast<int16_t>(kQuestWeapon);
        weapon.m_Serial = kWeaponSerial;
        weapon.m_Durability = 1;
    }

    EffectTrace trace_;
    GUILD_DATA guild_{};
    CPexiInfo companion_{};
    std::unique_ptr<CBuffScriptLoader> buffs_;
};

TEST_F(GateMoveEventStepsTest, TheEventsStepsOfAGateMoveRunWhereTheyDidWithTheirFrames)
{
    // The guild buff given (1) or taken (0): its state, his viewport mark and his figures.
    auto buffShown = [](int given) {
        return std::vector<std::string>{"client 6: C1 20 2D 00",        "client 6: C1 07 07 0" + std::to_string(given),
                                        "client 6: C1 0C EC 30",        "client 6: C1 94 EC 29",
                                        "client 6: C1 8C EC 26",        "client 6: C1 1C EC 25"};
    };
    const struct Case
    {
        const char* name;
        int map;
        int gate;
        void (*prepare)(OBJECT_DATA&, GUILD_DATA&);
        int moved;
        std::vector<std::string> lines; // frames cut to their heads where the buff's state frames come
        bool guildBuff;                 // he has the obelisk guild's buff afterwards
    } cases[] = {
        {"out of a castle that does not play: the quest weapon goes as the move starts", 11, 2,
         [](OBJECT_DATA& u, GUILD_DATA&) { GiveQuestWeapon(u); }, 1,
         Joined({{"client 6: C1 05 28 0C 01", HeroMoved(11, 100, 100, 1, 104, 232)}, HeroShownAt(2, 1, 104, 232)}),
         false},
        {"a refused move on the castle map in the battle: the side mark and the time left", 30, 5,
         [](OBJECT_DATA&, GUILD_DATA&) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE;
         },
         0,
         {NoticeLine(6, "You need level 400."), "client 6: C3 0B 1C 00 05 00 1E 00 64 64 00", "client 6: C1 05 B2 19 00",
          "client 6: C1 06 B2 1E 00 00"},
         false},
        {"a refused move on the castle map outside the battle: no marks", 30, 5,
         [](OBJECT_DATA&, GUILD_DATA&) { gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE; }, 0,
         {NoticeLine(6, "You need level 400."), "client 6: C3 0B 1C 00 05 00 1E 00 64 64 00"}, false},
        {"the winners' gate with a war buff: the guild buff and the gate's owner", 1, 418,
         [](OBJECT_DATA& u, GUILD_DATA& g) {
             std::strcpy(g.Name, "Lions");
             u.lpUserData->lpGuild = &g;
             std::strcpy(g_ArcaBattle.WinningGuilds[0].Name, "Lions");
             g_ArcaBattle.WinningGuilds[0].Group = 1;
             gObjAddBuffEffect(&u, 179, 0, 0, 0, 0, -10, 0, -1);
         },
         1,
         Joined({buffShown(1),
                 {"client 6: C1 0D F8 3D", HeroMoved(1, 100, 100, 91, 50, 50), "client 6: C3 0B 1C 00",
                  "client 6: C2 00 43 12", "client 6: C1 18 F8 07"}}),
         true},
        {"any other map: the guild buff goes", 1, 2,
         [](OBJECT_DATA& u, GUILD_DATA&) { gObjAddBuffEffect(&u, kObeliskGuildBuff, 0, 0, 0, 0, -10, 0, -1); }, 1,
         Joined({buffShown(0),
                 {HeroMoved(1, 100, 100, 1, 104, 232), "client 6: C3 0B 1C 00", "client 6: C2 00 41 12",
                  "client 6: C1 18 F8 07"}}),
         false},
        {"a war map of the obelisk war before the war: he stays", 1, 427,
         [](OBJECT_DATA&, GUILD_DATA&) { gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR; }, 0,
         HeroShownAt(427, 1, 100, 100), false},
        {"a war map in the war: the spawn area of his gate", 1, 427,
         [](OBJECT_DATA&, GUILD_DATA&) {
             gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
             g_ArcaBattle.State = 7;
             g_ArcaBattle.SpawnAreas[0] = {ArcaSpawnArea{92, {70, 70, 71, 71}}};
         },
         1, Joined({{HeroMoved(1, 100, 100, 92, 70, 70)}, HeroShownAt(427, 92, 70, 70)}), false},
        {"a war map once the guardian event runs: the gate's own cell", 1, 427,
         [](OBJECT_DATA&, GUILD_DATA&) {
             gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
             g_AcheronGuardianEvent.State = 3;
             g_ArcaBattle.State = 7;
             g_ArcaBattle.SpawnAreas[0] = {ArcaSpawnArea{92, {70, 70, 71, 71}}};
         },
         1, Joined({{HeroMoved(1, 100, 100, 92, 60, 60)}, HeroShownAt(427, 92, 60, 60)}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetEvents();
        guild_ = GUILD_DATA{};
        OBJECT_DATA& u = Player(c.map);
        c.prepare(u, guild_);
        if (c.gate == 2 && c.map == 1)
        {
            ASSERT_TRUE(gObjHasBuffEffect(&u, kObeliskGuildBuff));
        }
        trace_.Clear();
        EXPECT_EQ(gObjMoveGate(u.m_Index, c.gate), c.moved);
        EXPECT_EQ(c.map == 1 && (c.gate == 2 || c.gate == 418) ? trace_.Heads() : trace_.Lines(), c.lines);
        EXPECT_EQ(gObjHasBuffEffect(&u, kObeliskGuildBuff), c.guildBuff);
        u.lpUserData->lpGuild = nullptr;
    }
}

TEST_F(GateMoveEventStepsTest, RaklionLetsGoOfAWarpOffTheBossFieldAndTheTempleKeepsARelicHolder)
{
    gMoveCommand.LoadMoveReq(dir_.Write("MoveReq.xml", "<WarpSettings>"
                                                       "<Warp Index=\"1\" ServerName=\"Meadow\" ClientName=\"Meadow\" "
                                                       "MinLevel=\"1\" GateNumber=\"2\" MaxReset=\"100\" />"
                                                       "</WarpSettings>")
                                 .c_str());
    const std::vector<std::string> warped =
        Joined({{HeroMoved(58, 100, 100, 1, 104, 232)}, HeroShownAt(2, 1, 104, 232),
                {"log: [hero][hero] [Using Warp to: Meadow] Success : reduces money 0 - 1",
                 "client 6: C3 12 22 FE 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}});
    for (const bool battleUser : {true, false})
    {
        SCOPED_TRACE(battleUser ? "a battle user" : "no battle user");
        ResetEvents();
        OBJECT_DATA& u = Player(58);
        if (battleUser)
            CRaklionBattleUserMng::AddUser(u.m_Index);
        trace_.Clear();
        EXPECT_EQ(gMoveCommand.WarpByNumber(&u, 1), 1);
        EXPECT_EQ(trace_.Lines(),
                  battleUser ? Joined({warped, {"log: [ RAKLION ][ BattleUser ] Delete User - [hero][hero] Current "
                                                "Battle User:0"}})
                             : warped);
        EXPECT_FALSE(CRaklionBattleUserMng::IsBattleUser(u.m_Index));
    }

    const struct
    {
        int state;
        int relics;
        int allowed;
    } cases[] = {{ITR_STATE_PLAYING, 1, 0}, {ITR_STATE_PLAYING, -1, 1}, {ITR_STATE_NONE, 1, 1}};
    for (const auto& c : cases)
    {
        ResetEvents();
        OBJECT_DATA& u = Player(45);
        CIllusionTempleProcess_Renewal& temple = g_IllusionTempleEvent.Temple(0);
        temple.State = static_cast<uint8_t>(c.state);
        temple.Users[0].User = u.m_Index;
        temple.Users[0].RelicsPosition = c.relics;
        u.IllusionTempleSlot = 0;
        EXPECT_EQ(CMoveCommand::IsWarpAllowedOnMap(&u), c.allowed) << c.state << " " << c.relics;
        u.IllusionTempleSlot = -1;
    }
}

TEST_F(GateMoveEventStepsTest, TheCastleMarksItsQuestWeaponOnTheGroundAndTheTempleItsVanishingRelic)
{
    OBJECT_DATA& u = Player(11);
    g_BloodCastle.SetWeaponSerial(11, kQuestWeapon, kWeaponSerial);
    const struct
    {
        int code;
        uint64_t serial;
        int markedSlot;
    } drops[] = {{ItemCode(14, 13), kWeaponSerial, -1}, {kQuestWeapon, 1, -1}, {kQuestWeapon, kWeaponSerial, 0}};
    for (const auto& d : drops)
    {
        MapC[11].CreateItemRing(4);
        trace_.Clear();
        ASSERT_EQ(MapC[11].PlaceCarriedItem(d.code, 0, 1, 100, 100, 0, 0, 0, 0, 0, u.m_Index, d.serial, nullptr, 0,
                                            0, 0, 0, 0),
                  1);
        EXPECT_EQ(g_BloodCastle.Castle(0).WeaponMapItem, d.markedSlot) << d.code << " " << d.serial;
        // the item's creation and nothing else: no castle user to tell
        const std::vector<std::string> lines = trace_.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("log: [MapItem][CreateItem]: ", 0), 0u) << lines[0];
    }

    for (const int code : {ItemCode(14, 223), ItemCode(14, 13)})
    {
        ResetEvents();
        MapC[45].PlaceCarriedItem(code, 0, 1, 100, 100, 0, 0, 0, 0, 0, -1, 7, nullptr, 0, 0, 0, 0, 0);
        Advance(1000u * 1000u);
        MapC[45].ItemStateProcess();
        MapC[45].ItemStateProcess();
        EXPECT_EQ(g_IllusionTempleEvent.Temple(0).RelicsVanishTick, code == ItemCode(14, 223) ? Now() + 5000 : 0u)
            << code;
    }
}

// Once the gate move knows its destination, an equipped companion whose condition is the map tells its new state
// first, then the obelisk war gives the winners' guild buff.
TEST_F(GateMoveEventStepsTest, TheCompanionsConditionStateComesBeforeTheObeliskWarsGuildBuff)
{
    OBJECT_DATA& u = User(kFirstUser, "hero", 1, 100, 100);
    u.Level = 50;
    std::strcpy(guild_.Name, "Lions");
    u.lpUserData->lpGuild = &guild_;
    std::strcpy(g_ArcaBattle.WinningGuilds[0].Name, "Lions");
    g_ArcaBattle.WinningGuilds[0].Group = 1;
    gObjAddBuffEffect(&u, 179, 0, 0, 0, 0, -10, 0, -1);
    // an equipped companion whose condition is to stand on the destination map
    companion_.ConditionType = 1;
    companion_.ConditionValue1 = kCompanionMap;
    u.pPexiInventory[0].m_Code = 7110;
    u.CompanionOptions[0].Info = &companion_;
    u.CompanionOptions[0].Condition = 0;
    trace_.Clear();

    ASSERT_EQ(gObjMoveGate(u.m_Index, kWinnersGate), 1);
    const std::vector<std::string> heads = trace_.Heads();
    // the condition state, then the guild buff's state, his viewport mark and his figures
    const std::vector<std::string> first = {"client 6: C1 06 4E 07", "client 6: C1 20 2D 00", "client 6: C1 07 07 01",
                                            "client 6: C1 0C EC 30", "client 6: C1 94 EC 29", "client 6: C1 8C EC 26",
                                            "client 6: C1 1C EC 25"};
    ASSERT_GE(heads.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + static_cast<long>(first.size())), first);
    EXPECT_EQ(trace_.Lines().front(), "client 6: C1 06 4E 07 00 01") << "slot 0, its condition holds";
    EXPECT_EQ(u.CompanionOptions[0].Condition, 1);
    u.lpUserData->lpGuild = nullptr;
    u.pPexiInventory[0].m_Code = -1;
    u.CompanionOptions[0] = PEXI_OPTION_STATE{};
}
} // namespace
