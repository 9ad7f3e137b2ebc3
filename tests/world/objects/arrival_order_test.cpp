// Who reacts when the state pass puts a user on his new place: on the map he changed to, and on the cell his
// teleport took him to.
#include "tests/world/objects/effect_trace.h"
#include "world_objects_fixture.h"

#include "world/events/siege/castle_siege.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ArrivalOrderTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        savedServerType_ = gConfigread.ServerType;
        std::copy(std::begin(gEledoradoEvent.DerconMap), std::end(gEledoradoEvent.DerconMap), savedDercons_);
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        Reset();
        std::copy(std::begin(savedDercons_), std::end(savedDercons_), gEledoradoEvent.DerconMap);
        gConfigread.ServerType = savedServerType_;
        WorldObjectsTest::TearDown();
    }
    static void Reset()
    {
        g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
        DragonEvent.reset();
        gEledoradoEvent.DerconActive = 0;
    }
    // The dragon invades the map and the golden invasion holds it.
    static void Invaded(int map)
    {
        DragonEvent = std::make_unique<CDragonEvent>();
        DragonEvent->State = 2;
        DragonEvent->MapNumber = map;
        gEledoradoEvent.DerconActive = 1;
        for (int32_t& held : gEledoradoEvent.DerconMap)
            held = -1;
        gEledoradoEvent.DerconMap[0] = map;
    }

    EffectTrace trace_;
    int32_t savedServerType_ = 0;
    int32_t savedDercons_[4] = {};
};
} // namespace

// The map change: the invasion's state, the siege battle's, the golden invasion's.
TEST_F(ArrivalOrderTest, WhoShowsAUserTheMapHeChangedTo)
{
    const std::string placed = "log: [gObjStateSetCreate] Regenok [hero][hero], 2";
    const std::string dragon = "client 6: C1 05 0B 01";
    const std::string golden = "client 6: C1 05 0B 01";
    const struct Case
    {
        const char* name;
        int map;
        int serverType;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> heads;
    } cases[] = {
        {"a plain map", 3, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {placed}},
        {"the invaded siege field while the battle runs", 30, SERVER_TYPE_CASTLE_SIEGE,
         [](OBJECT_DATA&) {
             Invaded(30);
             g_CastleSiege.State = 7;
         },
         {placed, dragon, "client 6: C1 05 B2 17", "client 6: C1 05 B2 19", "client 6: C1 06 B2 1E", golden}},
        {"the siege field out of battle", 30, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) {},
         {placed, "client 6: C1 05 B2 17"}},
        {"the invaded boss zone", 112, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) { Invaded(112); },
         {placed, dragon, golden}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& u = User(kFirstUser, "hero", 0, 100, 100);
        c.setUp(u);
        u.RegenOk = REGEN_OK_LOADED;
        u.RegenMapNumber = static_cast<uint16_t>(c.map);
        u.RegenMapX = 140;
        u.RegenMapY = 141;
        trace_.Clear();
        gObjStateSetCreate(kFirstUser);
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(u.MapNumber, c.map);
        Reset();
    }
}

// The teleport: the teleport's own frames (the move, the party list, the buff list, the inventory), then the
// siege battle's.
TEST_F(ArrivalOrderTest, WhoShowsAUserTheCellHisTeleportTookHimTo)
{
    const std::vector<std::string> teleported = {"client 6: C3 0B 1C 00", "client 6: C2 00 41 12",
                                                 "client 6: C1 18 F8 07", "client 6: C4 00 06 F3"};
    const struct Case
    {
        const char* name;
        int map;
        int serverType;
        int siegeState;
        std::vector<std::string> heads;
    } cases[] = {
        {"a plain map", 0, SERVER_TYPE_NORMAL, CASTLESIEGE_STATE_NONE, teleported},
        {"the siege field while the battle runs: the side's mark and the time left, no state frame", 30,
         SERVER_TYPE_CASTLE_SIEGE, 7, Joined({teleported, {"client 6: C1 05 B2 19", "client 6: C1 06 B2 1E"}})},
        {"the siege field out of battle", 30, SERVER_TYPE_CASTLE_SIEGE, CASTLESIEGE_STATE_NONE, teleported},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        g_CastleSiege.State = c.siegeState;
        OBJECT_DATA& u = User(kFirstUser, "hero", c.map, 100, 100);
        u.Teleport = TELEPORT_DUE;
        trace_.Clear();
        gObjStateSetCreate(kFirstUser);
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(u.Teleport, TELEPORT_NONE);
        Reset();
    }
}
