// How far a monster of an event map may roam from its start cell: the event that placed it answers with its
// spot's distance (a distance of 0 keeps it on its cell); a monster no event answers for roams by its spawn spot.
#include "monster_fixture.h"

#include "world/base/config_read.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"

namespace
{
constexpr int kStart = 100;

class MonsterRoamDistanceTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        serverType_ = gConfigread.ServerType;
        LoadMonsters(MonsterRow(7, "Wolf"));
        // spawn spot 0 lets a monster roam 5 cells
        LoadSpawns("<Map Number=\"0\"><Spot Type=\"0\"><Spawn Index=\"7\" Distance=\"5\" StartX=\"100\" "
                   "StartY=\"100\" /></Spot></Map>");
        g_DevilSquare.Spots[1][3].Distance = 2;
        g_ChaosCastle.SpotCount[2] = 6;
        g_ChaosCastle.Spots[2][5].Distance = 2;
    }
    void TearDown() override
    {
        g_DevilSquare.Spots[1][3].Distance = 0;
        g_ChaosCastle.SpotCount[2] = 0;
        g_ChaosCastle.Spots[2][5].Distance = 0;
        gConfigread.ServerType = serverType_;
        MonsterTest::TearDown();
    }

    int serverType_ = 0;
};

struct RoamCase
{
    const char* what;
    int serverType;
    int map;
    int eventByte;
    int posNum;
    int cells; // the cell asked for, this far east of the start cell
    int expected;
};

const RoamCase kCases[] = {
    {"devil square: the spot's distance", 0, 9, 1, 3, 1, 1},
    {"devil square: beyond it", 0, 9, 1, 3, 3, 0},
    {"devil square: the second map", 0, 32, 1, 3, 2, 1},
    {"devil square: a square out of range", 0, 32, 7, 3, 1, 0},
    {"devil square: a spot out of range", 0, 9, 1, 10, 1, 0},
    {"devil square: a spot without distance", 0, 9, 2, 3, 1, 0},
    {"chaos castle: the spot's distance", 0, 20, 0, 5, 2, 1},
    {"chaos castle: beyond it", 0, 20, 0, 5, 3, 0},
    {"chaos castle: a spot past the castle's count", 0, 20, 0, 6, 1, 0},
    {"chaos castle: the last castle has no spots", 0, 53, 0, 5, 1, 0},
    {"chaos castle: a spot out of range", 0, 20, 0, 100, 1, 0},
    {"battle core map 102: no event spot, no roaming", SERVER_TYPE_BATTLEFIELD, 102, 0, 0, 1, 0},
    {"map 102 of another server: the spawn spot", 0, 102, 0, 0, 4, 1},
    {"a plain map: the spawn spot", 0, 0, 1, 0, 5, 1},
    {"a plain map: beyond the spawn spot", 0, 0, 1, 0, 6, 0},
    {"a plain map of the battle core: the spawn spot", SERVER_TYPE_BATTLEFIELD, 0, 1, 0, 5, 1},
};
} // namespace

TEST_F(MonsterRoamDistanceTest, TheEventOfTheMapAnswersBeforeTheSpawnSpot)
{
    for (const RoamCase& c : kCases)
    {
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& o = Monster(0, 7, c.map, kStart, kStart);
        o.StartX = kStart;
        o.StartY = kStart;
        o.EventByte = static_cast<uint8_t>(c.eventByte);
        o.PosNum = static_cast<int16_t>(c.posNum);
        EXPECT_EQ(gObjMonsterCheckMoveRange(&o, kStart + c.cells, kStart), c.expected) << c.what;
    }
}
