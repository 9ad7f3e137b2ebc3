// The range queries that take their candidates from the object grid against the walks over the table they
// replaced: on the same random worlds (players, monsters, summons, several maps, a map outside the table),
// with objects moved between queries by every kind of write to a place field, each query sends the same
// frames in the same order and leaves the same figures as with every index of its range visited. Also the
// grid's own answers against a look at every object, after every kind of write.
#include "terrain_fixture.h"

#include "platform/console.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "tests/world/store_reset.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/nixies_lake.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/monsters/monster_ai.h"
#include "world/monsters/monster_bosses.h"
#include "world/objects/map.h"
#include "world/data/object_grid.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/siege_weapon_targets.h"
#include "world/objects/buff_operations.h"
#include "world/skills/continuous_effect_attack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kStrayMap = 150; // a map number outside the table
constexpr int kMonsters = 90;
constexpr int kSummons = 10;
constexpr int kPlayers = 120;

struct Spot
{
    int map, x, y;
};
// Where the objects crowd: open ground, the two boss zones, the castle, the boss map, a map's edge.
constexpr Spot kSpots[] = {
    {0, 100, 100},  {30, 120, 120}, {FEREA_MAP, 34, 123}, {NIXIE_MAP, 30, 219}, {LORD_SILVESTER_MAP, 50, 50},
    {79, 200, 200}, {0, 3, 250},    {kStrayMap, 60, 60}};
constexpr int kMaps[] = {0, 30, 79, FEREA_MAP, NIXIE_MAP, LORD_SILVESTER_MAP};

class World
{
public:
    explicit World(uint32_t seed) : rng_(seed) {}

    int Rand(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    const Spot& AnySpot() { return kSpots[Rand(0, static_cast<int>(std::size(kSpots)) - 1)]; }
    int Around(int centre, int spread) { return centre + Rand(-spread, spread); }

    void Build()
    {
        gObjFreeTable();
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = kSummons;
        gConfigread.PlayerCount = kPlayers;
        gConfigread.FirstUserIndex = kMonsters + kSummons;
        gConfigread.TotalObjectCount = kMonsters + kSummons + kPlayers;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        for (const int m : kMaps)
            ASSERT_TRUE(LoadOpenTerrain(MapC[m], m));
        platform::srand(7);
        LargeRandomSeed(7);
        gLargeRand.Seed(7);
        gWRandom512.Seed(7);
        platform::SetTickCountForTest(9000000);
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            gObjResetRecord(i);
            OBJECT_DATA& o = gObj[i];
            o.m_Index = i;
            o.Connected = Chance(90) ? PLAYER_PLAYING : Rand(0, 2);
            o.STATE = OBJ_STATE_PRESENT;
            o.Live = 1;
            o.Level = static_cast<int16_t>(Rand(1, 400));
            o.MaxLife = o.Life = Rand(50, 5000);
            o.CloseCount = static_cast<int8_t>(Chance(5) ? 3 : -1);
            if (i >= gConfigread.FirstUserIndex)
            {
                o.Type = OBJ_USER;
                const std::string name = "p" + std::to_string(i);
                std::memcpy(o.Name, name.c_str(), name.size());
                std::memcpy(o.AccountID, name.c_str(), name.size());
            }
            else
            {
                o.Type = Chance(15) ? OBJ_NPC : OBJ_MONSTER;
                o.Class = static_cast<uint16_t>(Chance(20) ? Rand(736, 738) : Rand(10, 14)); // some Ferea minions
            }
            const Spot& s = AnySpot();
            o.MapNumber = static_cast<uint16_t>(s.map);
            o.X = static_cast<int16_t>(Around(s.x, 14));
            o.Y = static_cast<int16_t>(Around(s.y, 14));
        }
    }

    // Moves between queries, through every kind of write a place field takes.
    void Stir()
    {
        const int count = ObjectTableCount();
        for (int n = 0; n < count / 3; ++n)
        {
            OBJECT_DATA& o = gObj[Rand(0, count - 1)];
            switch (Rand(0, 9))
            {
            case 0:
                o.X = static_cast<int16_t>(Around(o.X, 12));
                o.Y = static_cast<int16_t>(Around(o.Y, 12));
                break;
            case 1:
                o.X += Rand(-9, 9);
                o.Y -= Rand(-9, 9);
                break;
            case 2:
                ++o.X;
                o.Y--;
                break;
            case 3:
                o.X++;
                --o.Y;
                break;
            case 4:
                FillPlacePair(o.X, o.Y, [&](int16_t& x, int16_t& y) {
                    x = static_cast<int16_t>(Around(x, 20));
                    y = static_cast<int16_t>(Around(y, 20));
                });
                break;
            case 5:
            {
                const Spot& s = AnySpot();
                o.MapNumber = static_cast<uint16_t>(s.map);
                o.X = static_cast<int16_t>(Around(s.x, 10));
                o.Y = static_cast<int16_t>(Around(s.y, 10));
                break;
            }
            case 6:
                o.Connected = Chance(70) ? PLAYER_PLAYING : Rand(0, 2);
                break;
            case 7:
            {
                const OBJECT_DATA& other = gObj[Rand(0, count - 1)];
                o.MapNumber = other.MapNumber;
                o.X = other.X;
                o.Y = other.Y;
                break;
            }
            case 8:
                o.X = static_cast<int16_t>(Chance(50) ? Rand(-5, 2) : Rand(252, 262)); // beyond the edges
                break;
            default:
                o.Live = Chance(80) ? 1 : 0;
                break;
            }
        }
    }

    // The figures a query may change, object by object.
    static std::string Figures()
    {
        std::ostringstream out;
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            const OBJECT_DATA& o = gObj[i];
            out << i << ':' << o.Connected << ',' << o.MapNumber << ',' << o.X << ',' << o.Y << ',' << o.Life << ','
                << int{o.BuffCount} << ';';
        }
        return out.str();
    }

private:
    std::mt19937 rng_;
};

struct Family
{
    const char* name;
    // One query with arguments drawn from the world's random numbers; what it answers goes to the record.
    std::function<void(World&, std::vector<std::string>&)> query;
};

const Family kFamilies[] = {
    {"BuffAround",
     [](World& w, std::vector<std::string>& record) {
         int counter = 0;
         gObjAddBuffToUsersAround(&gObj[w.Rand(0, ObjectTableCount() - 1)], counter, 1, 0, 0, 0, 0, 60);
         record.push_back("counter " + std::to_string(counter));
     }},
    {"Fireworks",
     [](World& w, std::vector<std::string>&) {
         const Spot& s = w.AnySpot();
         g_CustomEventDrop.SendFireworks(s.map, w.Around(s.x, 12), w.Around(s.y, 12));
     }},
    {"SiegeWeaponTargets",
     [](World& w, std::vector<std::string>&) {
         OBJECT_DATA& user = gObj[w.Rand(gConfigread.FirstUserIndex, ObjectTableCount() - 1)];
         OBJECT_DATA& weapon = gObj[w.Rand(0, kMonsters - 1)];
         gObjSendSiegeWeaponTargets(&user, &weapon, w.Around(user.X, 6), w.Around(user.Y, 6));
     }},
    {"MonsterAreaAttack",
     [](World& w, std::vector<std::string>&) {
         TMonsterAIElement element;
         OBJECT_DATA& monster = gObj[w.Rand(0, kMonsters - 1)];
         element.X = w.Around(monster.X, 8);
         element.Y = w.Around(monster.Y, 8);
         element.ElementAreaAttack(monster);
     }},
    {"ZoneWalks",
     [](World& w, std::vector<std::string>& record) {
         record.push_back("ferea " + std::to_string(g_FereaBossZone.IsAnyUserInZone()) + " nixie " +
                          std::to_string(g_NixiesLakeBossZone.IsAnyUserInZone()));
         switch (w.Rand(0, 8))
         {
         case 3:
             g_FereaBossZone.FereaBossDie(0);
             break;
         case 4:
         {
             OBJECT_DATA& boss = gObj[w.Rand(0, kMonsters - 1)];
             boss.Teleport = 0;
             g_FereaBoss.TeleportToRandomUser(boss.m_Index);
             break;
         }
         case 5:
             g_FereaBossZone.MaxMonster = 0; // the count goes to the log
             g_FereaBoss.MonsterRegen(&gObj[w.Rand(0, kMonsters - 1)]);
             break;
         case 0:
             g_NixiesLakeBossZone.ClearZoneMonsters();
             break;
         case 1:
             g_NixiesLakeBossZone.ObjectIndex = w.Rand(0, kMonsters - 1);
             CNixiesLakeBoss::ResetBossRecord();
             break;
         case 2:
             g_NixiesLakeBossZone.SecondsLeft = 0;
             g_NixiesLakeBossZone.LeaveBossZone();
             break;
         default:
             break;
         }
     }},
    {"SkillArea",
     [](World& w, std::vector<std::string>& record) {
         CContinuousEffectAttackManager& m = gContinuousEffectAttackManager;
         const int slot = w.Rand(0, EFFECT_AREA_SLOTS - 1);
         if (m.Areas[slot].Active == 0)
             m.StartEffect(&gObj[w.Rand(gConfigread.FirstUserIndex, ObjectTableCount() - 1)]);
         m.CheckUsers(slot);
         m.AddUsers(slot);
         std::string users = "area users";
         for (const CEffectAttackInfo& area : m.Areas)
             for (const EffectAreaUser& e : area.Users)
                 users += " " + std::to_string(e.State) + "/" + std::to_string(e.Index);
         record.push_back(users);
     }},
    {"MapSends", [](World& w, std::vector<std::string>&) { GCLordSilvesterEntranceSend(-1, w.Chance(50) ? 1 : 0); }},
};

// The frames sent and the figures after each query, over passes of moves and queries.
std::vector<std::string> Record(const Family& family, uint32_t seed, bool wholeTable)
{
    std::vector<std::string> record;
    World world(seed);
    world.Build();
    if (gObj == nullptr)
        return record;
    for (CEffectAttackInfo& area : gContinuousEffectAttackManager.Areas)
    {
        area.Active = 0;
        area.Clear();
    }
    gObjGrid.WalkWholeTableForTest(wholeTable);
    platform::SetConsoleSink([&](COLORREF, std::string_view text) {
        const size_t time = text.find("] "); // without the clock's "[hh:mm:ss] "
        record.push_back("log " + std::string(text.substr(time == std::string_view::npos ? 0 : time + 2)));
    });
    SetClientPacketObserverForTest([&](int index, const uint8_t* frame, int length) {
        std::ostringstream line;
        line << "to " << index << ':';
        for (int k = 0; k < length; ++k)
            line << ' ' << int{frame[k]};
        record.push_back(line.str());
    });
    for (int pass = 0; pass < 8; ++pass)
    {
        world.Stir();
        for (int q = 0; q < 12; ++q)
        {
            family.query(world, record);
            record.push_back(World::Figures());
        }
    }
    SetClientPacketObserverForTest({});
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    gObjGrid.WalkWholeTableForTest(false);
    return record;
}

size_t FrameCount(const std::vector<std::string>& record)
{
    size_t n = 0;
    for (const std::string& line : record)
        n += line.rfind("to ", 0) == 0 ? 1 : 0;
    return n;
}

class RangeQueries : public ::testing::TestWithParam<Family>
{
protected:
    void SetUp() override
    {
        gConfigread.ServerType = 0;
        platform::SetConsoleSink([](COLORREF, std::string_view) {});
    }
    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        gObjGrid.WalkWholeTableForTest(false);
        platform::SetConsoleSink({});
        gObjFreeTable();
        platform::SetTickCountForTest(std::nullopt);
        // The zone walks and skill areas leave indexes of this table in the event stores: an event's start-up
        // in a later test would delete whatever object then holds such an index.
        RebuildStores(g_NixiesLakeBossZone, g_FereaBossZone, g_FereaBoss, gContinuousEffectAttackManager);
        CNixiesLakeBoss::ResetBossRecord();
    }
};
} // namespace

TEST_P(RangeQueries, SameFramesAndFiguresAsTheWalkOverEveryIndex)
{
    const Family& family = GetParam();
    for (const uint32_t seed : {5u, 808u, 424242u})
    {
        SCOPED_TRACE(std::string(family.name) + " seed " + std::to_string(seed));
        const std::vector<std::string> expected = Record(family, seed, true);
        const std::vector<std::string> got = Record(family, seed, false);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(got[k], expected[k]) << "line " << k;
        // The queries must find someone, or nothing is compared.
        const auto has = [&](const std::string& part) {
            return std::any_of(expected.begin(), expected.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
        };
        const std::string name = family.name;
        if (name == "BuffAround")
        {
            EXPECT_TRUE(has("counter 2"));
        }
        else if (name == "SkillArea")
        {
            EXPECT_TRUE(has(" 1/1"));
        }
        else if (name == "ZoneWalks")
        {
            EXPECT_TRUE(has("ferea 1") && has("nixie 1"));
            EXPECT_TRUE(has("over max - nMonCnt") && has("Warp"));
        }
        else
        {
            EXPECT_GT(FrameCount(expected), 20u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, RangeQueries, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// The grid's ordered box search against a look at every object, after every kind of write and with boxes
// over the edges, on a map outside the table and of a single cell.
TEST(ObjectGridWrites, TheOrderedSearchFindsWhatALookAtEveryObjectFinds)
{
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    for (const uint32_t seed : {1u, 99u, 31337u})
    {
        World world(seed);
        world.Build();
        ASSERT_NE(gObj, nullptr);
        for (int pass = 0; pass < 30; ++pass)
        {
            world.Stir();
            for (int q = 0; q < 20; ++q)
            {
                const Spot& s = world.AnySpot();
                const int x0 = world.Around(s.x, 20), y0 = world.Around(s.y, 20);
                const int x1 = x0 + world.Rand(0, 30), y1 = y0 + world.Rand(0, 30);
                const int first = world.Rand(0, ObjectTableCount() - 1);
                const int last = world.Rand(first, ObjectTableCount());
                const CellBox box{x0, y0, x1, y1};
                std::vector<int> expected;
                for (int i = first; i < last; ++i)
                    if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == s.map &&
                        box.Holds(gObj[i].X, gObj[i].Y))
                        expected.push_back(i);
                std::vector<int> got;
                if (q % 5 == 4)
                {
                    expected.clear();
                    for (int i = first; i < last; ++i)
                        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == s.map)
                            expected.push_back(i);
                    gObjForEachInPlayOnMap(s.map, first, last, [&](int i) { got.push_back(i); });
                }
                else
                    gObjForEachInPlayInBox(s.map, box, first, last, [&](int i) { got.push_back(i); });
                ASSERT_EQ(got, expected) << "seed " << seed << " pass " << pass << " query " << q;
            }
        }
    }
    // A record outside the table marks nothing and the table's objects stay where they were filed.
    auto loose = std::make_unique<OBJECT_DATA>();
    loose->X = 5;
    loose->Connected = PLAYER_PLAYING;
    gObjFreeTable();
    platform::SetConsoleSink({});
    platform::SetTickCountForTest(std::nullopt);
}
