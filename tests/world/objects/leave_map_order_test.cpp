// Who reacts when a user leaves the map he stands on, by a gate move to another map or by the start of a
// close: the illusion temple lets him go on every close, and on a move only from the temple to its town.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/wire/client/party.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class LeaveMapOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        for (int map : {45, 79, 82})
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "m" + std::to_string(map) + ".att"));
        // 62 an arrival in the temple's town, 63 one on the Meadow
        LoadGates(Gate(62, 79, 100, 100, 100, 100) + Gate(63, 1, 104, 232, 104, 232));
        gParty.AllocPartyArray();
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        gParty.FreePartyArray();
        GateTest::TearDown();
    }
    OBJECT_DATA& Player(int map)
    {
        OBJECT_DATA& u = User(kFirstUser, "hero", map, 100, 100);
        u.Level = 50;
        u.ITR_RelicsTick = 5; // a relic action under way: the temple's leave cancels it
        return u;
    }
    EffectTrace trace_;
};

TEST_F(LeaveMapOrderTest, TheTempleLetsHimGoOnAMoveToItsTownAndOnEveryClose)
{
    // the temple's team list and relic state as it lets him go
    const std::vector<std::string> temple = {"client 6: C2 00 41 12", "client 6: C1 18 F8 07"};
    auto moved = [](int from, int to, const char* cell) {
        return std::vector<std::string>{"log: [MoveMap][hero][hero] : (Before:Map:" + std::to_string(from) +
                                            " X:100 Y:100) -> (New Map:" + std::to_string(to) + " " + cell + ")",
                                        "client 6: C3 0B 1C 00", "client 6: C2 00 41 12", "client 6: C1 18 F8 07"};
    };
    const struct Case
    {
        int map;
        int gate; // 0: the close begins
        std::vector<std::string> heads;
        int relicTick;
    } cases[] = {
        {45, 62, Joined({temple, moved(45, 79, "X:100 Y:100")}), 0},
        {45, 63, moved(45, 1, "X:104 Y:232"), 5},
        {82, 63, moved(82, 1, "X:104 Y:232"), 5},
        {0, 63, moved(0, 1, "X:104 Y:232"), 5},
        {45, 0, temple, 0},
        {82, 0, {}, 5},
        {0, 0, {}, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("map " + std::to_string(c.map) + " gate " + std::to_string(c.gate));
        OBJECT_DATA& u = Player(c.map);
        trace_.Clear();
        if (c.gate != 0)
            gObjMoveGate(u.m_Index, c.gate);
        else
            gObjBeginClose(u.m_Index, 1);
        EXPECT_EQ(trace_.Heads(), c.heads);
        EXPECT_EQ(u.ITR_RelicsTick, c.relicTick);
    }
}
} // namespace
