// Populating the world: the spawn walk over the spawn table, the lists it keeps on the castle-siege world, the
// scheduled-event pattern of the event start-up, and the monster reload; the sample data's monsters.
#include "sample_data_fixture.h"
#include "tests/world/monsters/monster_fixture.h"

#include "world/economy/mine_system.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/app/monster_placement.h"
#include "world/app/server_init.h"
#include "world/data/user_data.h"

#include <cstring>
#include <map>
#include <memory>

namespace
{
class MonsterPlacementTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        std::memcpy(savedSwitches_, gConfigread.ServerTypeEventSwitches, sizeof(savedSwitches_));
        LoadMonsters(MonsterRow(7, "Wolf") + MonsterRow(232, "Statue") + MonsterRow(216, "Crown") +
                     MonsterRow(205, "Altar") + MonsterRow(210, "Villager") + MonsterRow(406, "Spare"));
        gMSetBase.AllocSpawnTable(16); // more spots than the 4 monster slots
    }
    void TearDown() override
    {
        std::memcpy(gConfigread.ServerTypeEventSwitches, savedSwitches_, sizeof(savedSwitches_));
        g_CastleSiege.CastleCrownIndex = -1;
        g_Crywolf.NpcList.fill(-1);
        g_Crywolf.AltarList.fill(-1);
        g_Crywolf.MonsterList.fill(-1);
        g_Crywolf.NpcCount = g_Crywolf.AltarCount = g_Crywolf.MonsterListCount = 0;
        MonsterTest::TearDown();
    }
    static std::string Spots(const std::vector<std::tuple<int, int, int>>& rows) // map, class, x
    {
        std::string maps;
        for (const auto& [map, cls, x] : rows)
            maps += "<Map Number=\"" + std::to_string(map) + "\"><Spot Type=\"0\"><Spawn Index=\"" +
                    std::to_string(cls) + "\" StartX=\"" + std::to_string(x) + "\" StartY=\"40\" /></Spot></Map>";
        return maps;
    }
    std::vector<int> ClassesOnMap(int map) const
    {
        std::vector<int> classes;
        for (int i = 0; i < kMonsters; ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == map)
                classes.push_back(gObj[i].Class);
        return classes;
    }
    uint8_t savedSwitches_[SERVER_TYPE_COUNT][EVENT_SWITCH_COUNT] = {};
};
} // namespace

TEST_F(MonsterPlacementTest, TheWalkLeavesTheEventMapsToTheirEvents)
{
    for (int map : {9, 14, 32})
        ASSERT_TRUE(LoadOpenTerrain(MapC[map], map));
    LoadSpawns(Spots({{9, 7, 10}, {32, 7, 10}, {14, 7, 10}, {14, 232, 11}, {0, 7, 12}}));
    EXPECT_EQ(PlaceSpawnTableMonsters(), 2);
    EXPECT_EQ(ClassesOnMap(14), std::vector<int>{232}) << "a blood castle map keeps only class 232";
    EXPECT_EQ(ClassesOnMap(0), std::vector<int>{7});
    EXPECT_TRUE(ClassesOnMap(9).empty());
    EXPECT_TRUE(ClassesOnMap(32).empty());
    EXPECT_EQ(gObj[0].PosNum, 3) << "each object knows its spot";
}

TEST_F(MonsterPlacementTest, WithoutAFreeSlotTheRestOfTheSpotsIsSkippedAndSaidSo)
{
    LoadSpawns(Spots({{0, 7, 10}, {0, 99, 11}, {0, 7, 12}, {0, 7, 13}, {0, 7, 14}, {0, 7, 15}, {0, 7, 16}}));
    EXPECT_EQ(PlaceSpawnTableMonsters(), 4) << "the unknown class gave its slot back to the next spot";
    EXPECT_TRUE(Logged("Warning! Cannot find monster attribute 99"));
    EXPECT_TRUE(Logged("[MonsterPlacement] 2 spawn spots skipped: no free monster slot"));
    for (int i = 0; i < kMonsters; ++i)
        EXPECT_EQ(gObj[i].Class, 7);
}

TEST_F(MonsterPlacementTest, TheCastleSiegeWorldListsItsCrownAndTheCrywolfObjects)
{
    ASSERT_TRUE(LoadOpenTerrain(MapC[34], 34));
    LoadSpawns(Spots({{0, 216, 10}, {34, 205, 11}, {34, 210, 12}, {34, 406, 13}}));
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    PlaceSpawnTableMonsters();
    EXPECT_EQ(g_CastleSiege.CastleCrownIndex, 0);
    EXPECT_EQ(g_Crywolf.AltarCount, 1);
    EXPECT_EQ(g_Crywolf.AltarList[0], 1);
    EXPECT_EQ(g_Crywolf.NpcCount, 1) << "class 406 goes to no list";
    EXPECT_EQ(g_Crywolf.NpcList[0], 2);

    // Monsters on map 34 are listed on every world; the crown only on the castle-siege world.
    gConfigread.ServerType = SERVER_TYPE_NORMAL;
    g_CastleSiege.CastleCrownIndex = -1;
    for (int i = 0; i < kMonsters; ++i)
        gObjDel(i);
    LoadSpawns(Spots({{34, 7, 14}, {0, 216, 10}}));
    gObjMonsterCursor = 0;
    PlaceSpawnTableMonsters();
    EXPECT_EQ(g_Crywolf.MonsterListCount, 1);
    EXPECT_EQ(g_Crywolf.MonsterList[0], 0);
    EXPECT_EQ(g_CastleSiege.CastleCrownIndex, -1);
}

TEST_F(MonsterPlacementTest, TheScheduledEventPattern)
{
    struct Case
    {
        uint8_t eventSwitch, enable;
        int32_t state;
        uint8_t enableAfter;
        int32_t stateAfter;
        bool synced;
    };
    static bool synced = false;
    for (const Case& c : {Case{0, 1, 5, 0, 5, false}, Case{1, 0, 5, 0, 0, false}, Case{1, 1, 5, 1, 1, true}})
    {
        gConfigread.ServerTypeEventSwitches[gConfigread.ServerType][EVENT_SWITCH_COUPON] = c.eventSwitch;
        uint8_t enable = c.enable;
        int32_t state = c.state;
        synced = false;
        StartScheduledEvent(EVENT_SWITCH_COUPON, enable, state, [] { synced = true; });
        EXPECT_EQ(enable, c.enableAfter);
        EXPECT_EQ(state, c.stateAfter);
        EXPECT_EQ(synced, c.synced);
    }
    std::vector<std::string> names;
    for (const EventStartStep& step : EventStartSteps())
        names.emplace_back(step.name);
    ASSERT_EQ(names.size(), 28u) << "the event start-up's steps";
    EXPECT_EQ(names.front(), "CQuestSystem::Init");
    EXPECT_EQ(names.back(), "CAutomaticQuery");
}

TEST_F(MonsterPlacementTest, AReloadEmptiesTheMonsterRangeAndFillsItAgainFromTheFirstSlot)
{
    const FilePathSettings savedPaths = gConfigArdo;
    const auto path = [this](const char* name, char (&out)[128]) {
        std::snprintf(out, sizeof(out), "%s", files_.File(name).c_str());
    };
    LoadSpawns(Spots({{0, 7, 10}, {0, 7, 11}}));
    path("MonsterList.xml", gConfigArdo.MonsterList_Locate);
    path("MonsterSpawn.xml", gConfigArdo.MonsterSpawn_Locate);
    path("MonsterSpawn_Event.xml", gConfigArdo.MonsterSpawnEvent_Locate);
    path("BotList.xml", gConfigArdo.BotList_Locate);
    gObjMonsterCursor = 2;
    PlaceSpawnTableMonsters();
    ASSERT_EQ(gObj[2].Class, 7);

    // A bot character in the monster range, and a castle-siege NPC that the castle-siege world keeps.
    auto botRecord = std::make_unique<USER_DATA>();
    botRecord->IsBot = 1;
    OBJECT_DATA& bot = gObj[0];
    bot.Connected = PLAYER_PLAYING;
    bot.Type = OBJ_USER;
    bot.lpUserData = botRecord.get();
    OBJECT_DATA& siegeNpc = Monster(1, 216, 0, 30, 30, OBJ_NPC);
    siegeNpc.CsNpcType = 1;
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;

    g_Crywolf.NpcCount = 3;
    ReloadMonsters();
    EXPECT_EQ(g_Crywolf.NpcCount, 0) << "the castle-siege world's reload empties the crywolf lists";
    EXPECT_EQ(bot.lpUserData, nullptr);
    EXPECT_EQ(siegeNpc.Connected, PLAYER_PLAYING) << "the siege's NPC keeps its slot";
    EXPECT_EQ(siegeNpc.Class, 216);
    EXPECT_EQ(gObj[0].Class, 7) << "the range is filled again from slot 0";
    EXPECT_EQ(gObj[0].Type, OBJ_MONSTER);
    EXPECT_EQ(gObj[2].Class, 7);
    EXPECT_EQ(gObj[3].Connected, PLAYER_EMPTY);
    static_cast<FilePathSettings&>(gConfigArdo) = savedPaths;
}

TEST_F(SampleDataFixture, TheSampleWorldHoldsItsMonstersOnEveryMap)
{
    ServerInit();
    std::map<int, int> monsters;
    std::map<int, int> npcs;
    int bots = 0;
    for (int i = 0; i < gConfigread.MonsterCount; ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING)
            continue;
        if (o.Type == OBJ_USER)
        {
            ++bots;
            continue;
        }
        (o.Type == OBJ_NPC ? npcs : monsters)[o.MapNumber]++;
    }
    EXPECT_EQ(bots, 3) << "the buffer, the shop and the crafter of the bot list";
    for (int map = 0; map <= 3; ++map)
        EXPECT_GE(monsters[map], 5) << "map " << map;
    EXPECT_EQ(npcs[0], 16) << "the vault keeper, the alchemist, two guards, the wandering quest NPC, the quest elder, "
                              "the trial master, three shop keepers, the arena keeper of the last man standing, "
                              "the doppelganger's keeper, the errtel crafter, the castle messenger, the square "
                              "gatekeeper and the guardian scout";
    for (int map : {11, 12, 13, 14, 15, 16, 17, 52})
        EXPECT_EQ(npcs[map], 1) << "the archangel of the castle on map " << map;
    int placed = 0;
    for (const auto& [map, count] : monsters)
        placed += count;
    for (const auto& [map, count] : npcs)
        placed += count;
    // The sample mining spots stand on maps 0 and 1.
    EXPECT_EQ(g_MineSystem.Twinkles().size(), 3u);
    // The blood castles' spots wait for their games.
    int castleSpots = 0;
    for (int spot = 0; spot < gMSetBase.m_Count; ++spot)
        if (const MonsterSpawnSpot* s = gMSetBase.Spot(spot); s->SpotType == SPOT_FIXED_EVENT &&
                                                               CBloodCastle::CastleOfMap(s->Map) >= 0)
            ++castleSpots;
    EXPECT_EQ(castleSpots, 64);
    EXPECT_EQ(placed, gMSetBase.m_Count - castleSpots + 3 + 3 + 1 + 2)
        << "one object for every spot, every shop of the shop list, every mining spot, the arena keeper and the two "
           "monsters of Raklion's hatchery";
    EXPECT_FALSE(Logged("[Invalid Location]"));
    EXPECT_FALSE(Logged("Cannot find monster attribute"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    ServerStopThreads();
    ServerShutdown();
}
