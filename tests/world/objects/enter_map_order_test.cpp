// What follows when a gate move has shown a user at his new place: the tournament arena shows its last results
// after the objects of the map are sent and before a pending duel request is cancelled.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/gate_move_trace.h"

#include "world/events/instanced/devil_square_final.h"
#include "world/objects/object_moves.h"
#include "world/social/new_pvp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnterMapOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[102], dir_, 102, "m102.att"));
        // 20 onto the tournament arena, 2 onto the Meadow
        LoadGates(Gate(20, 102, 60, 60, 60, 60) + Gate(2, 1, 104, 232, 104, 232));
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_DevilSquareFinal.Enable = 0;
        g_DevilSquareFinal.DayType = 0;
        g_DevilSquareFinal.UserCnt = 0;
        g_DevilSquareFinal.Users[0] = DSF_USER_SLOT{};
        g_DevilSquareFinal.TeamPoints[0] = 0;
        GateTest::TearDown();
    }
    EffectTrace trace_;
};

TEST_F(EnterMapOrderTest, TheArenaShowsItsResultsBeforeAPendingDuelRequestIsCancelled)
{
    const std::vector<std::string> arena = Joined({{HeroMoved(0, 100, 100, 102, 60, 60)}, HeroShownAt(20, 102, 60, 60)});
    // his team's 7 points of the last round
    std::string results = "client 6: C1 54 DB 06 07";
    for (int i = 5; i < 84; ++i)
        results += " 00";
    const std::vector<std::string> duelCancelled = {
        "client 6: C1 11 AA 01 0F 00 00 72 69 76 61 6C 00 00 00 00 00",
        "client 7: C1 11 AA 01 0F 00 00 72 69 76 61 6C 00 00 00 00 00"};
    const struct Case
    {
        const char* name;
        int gate;
        bool tournament; // its day, no fighter in the arena
        bool duelAsked;
        std::vector<std::string> lines;
    } cases[] = {
        {"the arena on the tournament's day", 20, true, false, Joined({arena, {results}})},
        {"the arena with a duel asked", 20, true, true, Joined({arena, {results}, duelCancelled})},
        {"the arena on another day", 20, false, false, arena},
        {"the Meadow on the tournament's day", 2, true, false,
         Joined({{HeroMoved(0, 100, 100, 1, 104, 232)}, HeroShownAt(2, 1, 104, 232)})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& u = User(kFirstUser, "hero", 0, 100, 100);
        u.Level = 50;
        OBJECT_DATA& rival = User(kFirstUser + 1, "rival", 0, 110, 110);
        u.DuelRequestTarget = c.duelAsked ? rival.m_Index : -1;
        g_DevilSquareFinal.Enable = c.tournament ? 1 : 0;
        g_DevilSquareFinal.DayType = c.tournament ? 1 : 0;
        g_DevilSquareFinal.Users[0] = DSF_USER_SLOT{u.m_Index, 0, 1, -1, "hero"};
        g_DevilSquareFinal.TeamPoints[0] = 7;
        trace_.Clear();
        ASSERT_EQ(gObjMoveGate(u.m_Index, c.gate), 1);
        std::vector<std::string> lines = trace_.Lines();
        // the duel system's own error line names its source file, which differs from build to build
        std::erase_if(lines, [](const std::string& l) { return l.find("ENEWPVP::E_NOT_EXIST_USER") != std::string::npos; });
        EXPECT_EQ(lines, c.lines);
    }
}
} // namespace
