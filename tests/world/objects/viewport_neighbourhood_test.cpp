// The viewport scans of the state tick (the addition scan by neighbourhood, the removal scan on a copy of the
// figures it reads) against the walks over the table they replace: on the same random
// worlds (players, monsters, summons, ground items, several maps, crowds that fill the lists, objects
// leaving play, changing state, map and cell), both give the same lists, the same agro entries and the
// same frames, pass after pass. Also the object grid on its own.
#include "terrain_fixture.h"

#include "platform/console.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/events/world/nixies_lake.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_read.h"
#include "world/base/pass_workers.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/map.h"
#include "world/data/object_grid.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// ---- the reference: the addition scan as a walk over every index of the table -----------------------

bool AllPairsBossZoneSees(int observer, const OBJECT_DATA& seen)
{
    return seen.Class == 746 && g_NixiesLakeBossZone.IsUserInZoneArea(&gObj[observer]) == 1;
}

// The removal scan as it read every named object straight from the table.
void AllPairsScanRemove(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.SightList == nullptr || o.WatcherList == nullptr)
        return;
    const int length = gObjViewportLength(o);
    for (int i = 0; i < length; ++i)
    {
        VIEWPORT_ENTRY& s = o.SightList[i];
        bool skipWatcher = false;
        if (s.state == VIEWPORT_NEW || s.state == VIEWPORT_KNOWN)
        {
            if (s.type == VIEWPORT_KIND_MAP_ITEM)
            {
                const MapClass* map = IsValidMapNumber(o.MapNumber) ? &MapC[o.MapNumber] : nullptr;
                const CMapItem* item = map != nullptr && s.index >= 0 && s.index < map->ItemCount()
                                           ? &map->m_Item[static_cast<size_t>(s.index)]
                                           : nullptr;
                if (item == nullptr || item->IsFree() || item->State == MAP_ITEM_STATE_LEAVING ||
                    gObjIsInSight(index, item->X, item->Y) == 0)
                    s.state = VIEWPORT_DESTROY;
            }
            else if (!gObjIndexInRange(s.index))
                skipWatcher = true;
            else
            {
                const OBJECT_DATA& t = gObj[s.index];
                bool stays = true;
                if ((t.STATE == OBJ_STATE_CREATED && t.Live == 0) || t.Connected == PLAYER_EMPTY ||
                    t.STATE == OBJ_STATE_DEAD_OUT_OF_SIGHT || t.STATE == OBJ_STATE_LEAVING || t.Teleport != 0)
                    stays = false;
                else
                {
                    const int a = gObjIsInSight(index, t.X, t.Y);
                    stays = o.Blinded == 1 ? a == 1 : (a != 0 || AllPairsBossZoneSees(index, t));
                }
                if (!stays)
                {
                    s.state = VIEWPORT_DESTROY;
                    const bool aiUnit = (o.Type == OBJ_MONSTER || o.Type == OBJ_NPC) && o.CurrentAI != 0;
                    if (aiUnit && t.Type == OBJ_USER && o.AgroTable != nullptr)
                        o.AgroTable->Remove(s.index);
                }
            }
        }
        if (skipWatcher)
            continue;
        VIEWPORT_ENTRY& w = o.WatcherList[i];
        if ((w.state == VIEWPORT_NEW || w.state == VIEWPORT_KNOWN) && gObjIndexInRange(w.index))
        {
            const OBJECT_DATA& v = gObj[w.index];
            const bool stays = (v.Connected >= PLAYER_PLAYING && gObjIsInSight(w.index, o.X, o.Y) != 0) ||
                               AllPairsBossZoneSees(w.index, o);
            if (!stays)
            {
                w.state = VIEWPORT_FREE;
                w.index = -1;
                --o.WatcherCount;
            }
        }
    }
}

void AllPairsScanAdd(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.RegenOk > 0)
        return;
    const int count = ObjectTableCount();
    if (o.Type == OBJ_USER)
    {
        if (IsValidMapNumber(o.MapNumber))
        {
            const MapClass& map = MapC[o.MapNumber];
            for (int slot = 0; slot < map.ItemCount(); ++slot)
            {
                const CMapItem& item = map.m_Item[static_cast<size_t>(slot)];
                if (item.IsFree() || item.Live == 0 ||
                    (item.State != MAP_ITEM_STATE_NEW && item.State != MAP_ITEM_STATE_SHOWN))
                    continue;
                if (gObjIsInSight(index, item.X, item.Y) == 1)
                    gObjAddToSightList(index, slot, VIEWPORT_KIND_MAP_ITEM);
            }
        }
        for (int i = 0; i < count; ++i)
        {
            const OBJECT_DATA& t = gObj[i];
            if (i == index || t.Connected != PLAYER_PLAYING ||
                (t.STATE != OBJ_STATE_CREATED && t.STATE != OBJ_STATE_PRESENT) || t.MapNumber != o.MapNumber)
                continue;
            if (gObjIsInSight(index, t.X, t.Y) != 1 && !AllPairsBossZoneSees(index, t))
                continue;
            gObjAddToSightList(index, i, t.Type);
            gObjAddToWatcherList(i, index, OBJ_USER);
        }
        return;
    }
    for (int i = gConfigread.MonsterCount; i < count; ++i)
    {
        const OBJECT_DATA& t = gObj[i];
        if (i == index || t.Connected != PLAYER_PLAYING ||
            (t.STATE != OBJ_STATE_CREATED && t.STATE != OBJ_STATE_PRESENT) || t.MapNumber != o.MapNumber)
            continue;
        if (gObjIsInSight(index, t.X, t.Y) != 1)
            continue;
        gObjAddToSightList(index, i, t.Type);
        gObjAddToWatcherList(i, index, o.Type);
    }
}

void AllPairsStateTimerPass()
{
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
        gObjStateSetCreate(i);
    for (int i = 0; i < count; ++i)
        AllPairsScanRemove(i);
    for (int i = 0; i < count; ++i)
        AllPairsScanAdd(i);
    for (int i = 0; i < count; ++i)
        gObjViewportListProtocol(i);
    gObjStateSetProcess();
}

// ---- random worlds ------------------------------------------------------------------------------------

constexpr int kMaps = 3;
constexpr int kStrayMap = 150; // a map number outside the table

struct WorldShape
{
    const char* name;
    int monsters, summons, players;
    int crowd;  // players packed on 12 x 12 cells of map 0: their lists fill up
    int spread; // the others stand within this many cells of (100, 100)
    int passes;
    bool siegeLengths; // monsters use 75 entries
};

const WorldShape kShapes[] = {
    {"sparse", 40, 10, 60, 0, 35, 6, false},
    {"crowd_fills_the_lists", 60, 20, 180, 110, 40, 6, false},
    {"monsters_with_long_lists", 80, 20, 90, 40, 30, 5, true},
};

struct Outcome
{
    std::vector<std::string> states;              // the lists, counts and agro entries after each step
    std::vector<std::pair<int, std::string>> sent; // every frame, in order
};

class WorldRun
{
public:
    WorldRun(const WorldShape& shape, uint32_t seed) : shape_(shape), rng_(seed) {}

    template <class Step>
    Outcome Run(Step step)
    {
        Build();
        Outcome out;
        SetClientPacketObserverForTest([&](int index, const uint8_t* frame, int length) {
            out.sent.emplace_back(index, std::string(reinterpret_cast<const char*>(frame), static_cast<size_t>(length)));
        });
        for (int pass = 0; pass < shape_.passes; ++pass)
        {
            step(-1);
            out.states.push_back(Fingerprint());
            Stir();
            now_ += 1000;
            platform::SetTickCountForTest(now_);
        }
        // Single scans between passes (as a monster's teleport runs them), on a world that moved since.
        for (int k = 0; k < 25; ++k)
        {
            step(std::uniform_int_distribution<int>(0, ObjectTableCount() - 1)(rng_));
            if (k % 5 == 4)
                Stir();
        }
        out.states.push_back(Fingerprint());
        SetClientPacketObserverForTest({});
        return out;
    }

    // The most sight lists full, and entries in use, after any step.
    int FullSightLists() const { return fullSight_; }
    int ListedEntries() const { return listed_; }

private:
    int Rand(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }

    void Place(OBJECT_DATA& o, int map, int x, int y, bool frustum = true)
    {
        o.MapNumber = static_cast<uint16_t>(map);
        o.X = o.TX = static_cast<int16_t>(x);
        o.Y = o.TY = static_cast<int16_t>(y);
        if (frustum)
            gObjSetViewFrustum(x, y, o.m_Index);
    }

    void PlaceSomewhere(OBJECT_DATA& o, bool crowd)
    {
        if (crowd)
        {
            Place(o, 0, 120 + Rand(0, 11), 120 + Rand(0, 11));
            return;
        }
        if (Chance(3))
        {
            Place(o, kStrayMap, 100 + Rand(-10, 10), 100 + Rand(-10, 10));
            return;
        }
        if (Chance(5))
        {
            // Along the edges of the map, where the squares are cut off.
            Place(o, Rand(0, kMaps - 1), Chance(50) ? Rand(0, 6) : Rand(249, 255), Rand(0, 255));
            return;
        }
        Place(o, Rand(0, kMaps - 1), 100 + Rand(-shape_.spread, shape_.spread),
              100 + Rand(-shape_.spread, shape_.spread));
    }

    void Build()
    {
        gObjFreeTable();
        gConfigread.MonsterCount = shape_.monsters;
        gConfigread.SummonMonsterCount = shape_.summons;
        gConfigread.PlayerCount = shape_.players;
        gConfigread.FirstUserIndex = shape_.monsters + shape_.summons;
        gConfigread.TotalObjectCount = shape_.monsters + shape_.summons + shape_.players;
        gObjMonsterViewportLength = shape_.siegeLengths ? MAX_VIEWPORT : MAX_VIEWPORT_MONSTER;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        for (int m = 0; m < kMaps; ++m)
        {
            ASSERT_TRUE(LoadOpenTerrain(MapC[m], m));
            MapC[m].CreateItemRing(24);
        }
        platform::srand(7);
        now_ = 9000000;
        platform::SetTickCountForTest(now_);
        const int first = gConfigread.FirstUserIndex;
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            gObjResetRecord(i);
            OBJECT_DATA& o = gObj[i];
            o.m_Index = i;
            o.Connected = PLAYER_PLAYING;
            o.STATE = Chance(20) ? OBJ_STATE_CREATED : OBJ_STATE_PRESENT;
            o.Live = 1;
            o.Dir = static_cast<uint8_t>(Rand(0, 7));
            o.Level = static_cast<int16_t>(Rand(1, 400));
            o.MaxLife = o.Life = Rand(50, 5000);
            if (i >= first)
            {
                o.Type = OBJ_USER;
                const std::string name = "p" + std::to_string(i);
                std::memcpy(o.Name, name.c_str(), name.size());
                std::memcpy(o.AccountID, name.c_str(), name.size());
                o.ResponseTick = static_cast<uint32_t>(now_);
                o.SaveTick = static_cast<uint32_t>(now_);
                PlaceSomewhere(o, i - first < shape_.crowd);
            }
            else
            {
                o.Type = Chance(20) ? OBJ_NPC : OBJ_MONSTER;
                const int classes[] = {10, 11, 12, 523, 603, 746};
                o.Class = static_cast<uint16_t>(Chance(90) ? classes[Rand(0, 2)] : classes[Rand(3, 5)]);
                if (i >= shape_.monsters)
                    o.SummonIndex = first + Rand(0, shape_.players - 1);
                o.CurrentAI = Chance(15) ? 1 : 0;
                PlaceSomewhere(o, Chance(25) && shape_.crowd > 0);
            }
        }
        for (int k = 0; k < 30; ++k)
            MapC[Rand(0, kMaps - 1)].PlaceMoney(static_cast<uint32_t>(Rand(1, 100000)), 100 + Rand(-20, 20),
                                                100 + Rand(-20, 20));
    }

    // Moves, state changes and departures between passes.
    void Stir()
    {
        const int count = ObjectTableCount();
        for (int i = 0; i < count; ++i)
        {
            OBJECT_DATA& o = gObj[i];
            if (o.Connected != PLAYER_PLAYING)
            {
                if (Chance(30))
                    o.Connected = PLAYER_PLAYING;
                continue;
            }
            if (Chance(30))
                Place(o, o.MapNumber, std::clamp(o.X + Rand(-3, 3), 0, 255), std::clamp(o.Y + Rand(-3, 3), 0, 255),
                      !Chance(10)); // now and then the frustum lags behind, as between two ticks
            if (Chance(3))
                PlaceSomewhere(o, false);
            if (Chance(4))
                o.Connected = o.Type == OBJ_USER && Chance(50) ? 2 : 0;
            if (Chance(5))
            {
                const int userStates[] = {OBJ_STATE_CREATED, OBJ_STATE_PRESENT, OBJ_STATE_DYING, OBJ_STATE_LEAVING};
                const int otherStates[] = {OBJ_STATE_CREATED, OBJ_STATE_PRESENT, OBJ_STATE_DYING,
                                           OBJ_STATE_DEAD_OUT_OF_SIGHT, OBJ_STATE_LEAVING};
                o.STATE = o.Type == OBJ_USER ? userStates[Rand(0, 3)] : otherStates[Rand(0, 4)];
            }
            if (Chance(2))
                o.Teleport = 3;
            if (Chance(2))
                o.Blinded = static_cast<uint8_t>(o.Blinded == 0 ? 1 : 0);
            if (Chance(1))
                o.RegenOk = static_cast<uint8_t>(o.RegenOk == 0 ? 1 : 0);
            if (o.Type == OBJ_USER && Chance(1))
                o.Authority ^= 32; // a game master's mark is made record by record, in the users' order
            if (o.STATE == OBJ_STATE_CREATED && Chance(5))
                o.Live = 0;
        }
        for (int k = 0; k < 6; ++k)
        {
            MapClass& map = MapC[Rand(0, kMaps - 1)];
            if (Chance(50))
                map.PlaceMoney(static_cast<uint32_t>(Rand(1, 100000)), 100 + Rand(-20, 20), 100 + Rand(-20, 20));
            else
                map.MarkItemTaken(Rand(0, map.ItemCount() - 1));
        }
    }

    std::string Fingerprint()
    {
        std::ostringstream s;
        int full = 0;
        int listed = 0;
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            const OBJECT_DATA& o = gObj[i];
            s << i << ':' << o.SightCount << '/' << o.WatcherCount << " c" << int{o.CharSet[0]} << " S";
            int used = 0;
            for (int k = 0; k < MAX_VIEWPORT; ++k)
            {
                const VIEWPORT_ENTRY& e = o.SightList[k];
                s << ' ' << int{e.state} << ',' << e.index << ',' << int{e.type};
                used += e.state != VIEWPORT_FREE ? 1 : 0;
            }
            s << " W";
            for (int k = 0; k < MAX_VIEWPORT; ++k)
            {
                const VIEWPORT_ENTRY& e = o.WatcherList[k];
                s << ' ' << int{e.state} << ',' << e.index << ',' << int{e.type};
                listed += e.state != VIEWPORT_FREE ? 1 : 0;
            }
            if (o.AgroTable != nullptr)
            {
                s << " A";
                for (int k = 0; k < 100; ++k)
                    if (o.AgroTable->Entry(k).Index != -1)
                        s << ' ' << k << '=' << o.AgroTable->Entry(k).Index << ',' << o.AgroTable->Entry(k).Value;
            }
            s << '\n';
            listed += used;
            full += used == gObjViewportLength(o) ? 1 : 0;
        }
        fullSight_ = std::max(fullSight_, full);
        listed_ = std::max(listed_, listed);
        return s.str();
    }

    WorldShape shape_;
    std::mt19937 rng_;
    uint64_t now_ = 0;
    int fullSight_ = 0;
    int listed_ = 0;
};

// The first line where two fingerprints differ.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    while (std::getline(sa, la) && std::getline(sb, lb))
        if (la != lb)
            return "all pairs: " + la + "\nby cells:  " + lb;
    return "(lengths differ)";
}

class ViewportNeighbourhood : public ::testing::TestWithParam<WorldShape>
{
protected:
    void SetUp() override
    {
        gConfigread.ServerType = 0;
        gServerClosing = 0;
        ResetCommonServerKeys();
        platform::SetConsoleSink([](COLORREF, std::string_view) {});
    }
    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        platform::SetConsoleSink({});
        gObjViewportScanShareForTest(0);
        pass_workers::SetSlicesForTest(0);
        gObjFreeTable();
        for (int m = 0; m < kMaps; ++m)
            MapC[m].CreateItemRing(0);
        gObjMonsterViewportLength = MAX_VIEWPORT_MONSTER;
        platform::SetTickCountForTest(std::nullopt);
    }
};
} // namespace

TEST_P(ViewportNeighbourhood, SameListsAndFramesAsTheWalkOverEveryIndex)
{
    const WorldShape& shape = GetParam();
    for (const uint32_t seed : {11u, 2024u, 77777u})
    {
        SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
        WorldRun reference(shape, seed);
        const Outcome expected = reference.Run([](int single) {
            if (single < 0)
                AllPairsStateTimerPass();
            else
            {
                AllPairsScanRemove(single);
                AllPairsScanAdd(single);
            }
        });
        if (shape.crowd > 0)
        {
            EXPECT_GT(reference.FullSightLists(), 10) << "the crowd must fill lists, or refusals go untested";
        }
        EXPECT_GT(reference.ListedEntries(), 150);
        ASSERT_GT(expected.sent.size(), 100u);

        // The usual share of candidates, and shares small enough that these tables need many of them; the pass on
        // the calling thread alone, on the pass workers' own slices, and on slices whose bounds fall elsewhere
        // (inside the monsters, the summons and the crowd).
        struct Cut
        {
            int share;
            int slices;
        };
        for (const Cut cut : {Cut{0, 1}, Cut{16, 1}, Cut{0, 0}, Cut{16, 0}, Cut{0, 7}, Cut{16, 13}})
        {
            SCOPED_TRACE("share " + std::to_string(cut.share) + " slices " + std::to_string(cut.slices));
            gObjViewportScanShareForTest(cut.share);
            pass_workers::SetSlicesForTest(cut.slices);
            WorldRun byCells(shape, seed);
            const Outcome got = byCells.Run([](int single) {
                if (single < 0)
                    gObjStateTimerPass();
                else
                {
                    gObjViewportScanRemove(single);
                    gObjViewportScanAdd(single);
                }
            });
            ASSERT_EQ(got.states.size(), expected.states.size());
            for (size_t step = 0; step < expected.states.size(); ++step)
                ASSERT_EQ(got.states[step], expected.states[step])
                    << "step " << step << "\n" << FirstDifference(expected.states[step], got.states[step]);
            ASSERT_EQ(got.sent.size(), expected.sent.size());
            for (size_t k = 0; k < expected.sent.size(); ++k)
            {
                ASSERT_EQ(got.sent[k].first, expected.sent[k].first) << "frame " << k;
                ASSERT_EQ(got.sent[k].second, expected.sent[k].second) << "frame " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RandomWorlds, ViewportNeighbourhood, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WorldShape>& info) { return std::string(info.param.name); });

TEST(ObjectGrid, FilesObjectsInPlayByCellAndFollowsTheirMoves)
{
    gConfigread.MonsterCount = 2;
    gConfigread.SummonMonsterCount = 0;
    gConfigread.PlayerCount = 3;
    gConfigread.FirstUserIndex = 2;
    gConfigread.TotalObjectCount = 5;
    gObjAllocateTable();
    const auto near = [](int map, int x, int y, int range) {
        std::set<int> found;
        gObjGrid.ForEachNear(map, x, y, range, [&](int i) { found.insert(i); });
        return found;
    };
    struct Spot
    {
        int index, connected, map, x, y;
    };
    for (const Spot& s : {Spot{0, 3, 0, 10, 10}, Spot{1, 3, 0, 200, 200}, Spot{2, 3, 1, 10, 10}, Spot{3, 1, 0, 11, 11},
                          Spot{4, 3, kStrayMap, 10, 10}})
    {
        gObj[s.index].Connected = s.connected;
        gObj[s.index].MapNumber = static_cast<uint16_t>(s.map);
        gObj[s.index].X = static_cast<int16_t>(s.x);
        gObj[s.index].Y = static_cast<int16_t>(s.y);
    }
    gObjGrid.Update();
    EXPECT_EQ(near(0, 12, 12, 15), (std::set<int>{0})) << "only objects in play, only on the map";
    EXPECT_EQ(near(1, 10, 10, 1), (std::set<int>{2}));
    EXPECT_EQ(near(kStrayMap, 0, 0, 1), (std::set<int>{4})) << "a map outside the table lists its own";
    EXPECT_EQ(gObjGrid.CountOnMap(0), 2);

    // A move to another square, a departure, an arrival, and a cell beyond the map's edge.
    gObj[0].X = 190;
    gObj[0].Y = 205;
    gObj[1].Connected = 0;
    gObj[3].Connected = 3;
    gObj[2].X = -4;
    gObjGrid.Update();
    EXPECT_EQ(near(0, 200, 200, 15), (std::set<int>{0}));
    EXPECT_EQ(near(0, 12, 12, 15), (std::set<int>{3}));
    EXPECT_EQ(near(1, 0, 10, 0), (std::set<int>{2})) << "filed on the edge square";
    EXPECT_EQ(gObjGrid.CountOnMap(0), 2);
    gObjFreeTable();
    gObjGrid.Update();
    EXPECT_EQ(gObjGrid.CountOnMap(0), 0);
}

