// The spawn table: what a spawn file adds, and the cell a monster of each kind of spot takes.
#include "monster_fixture.h"

namespace
{
std::string Map(int number, const std::string& spots)
{
    return "<Map Number=\"" + std::to_string(number) + "\">" + spots + "</Map>";
}

std::string Spot(int type, const std::string& rows)
{
    return "<Spot Type=\"" + std::to_string(type) + "\">" + rows + "</Spot>";
}

std::string Row(int cls, int x, int y, const std::string& extra = "")
{
    return "<Spawn Index=\"" + std::to_string(cls) + "\" Distance=\"3\" StartX=\"" + std::to_string(x) +
           "\" StartY=\"" + std::to_string(y) + "\" " + extra + " />";
}
} // namespace

class MonsterSpawnTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        savedCount_ = gConfigread.MonsterCount;
    }
    void TearDown() override
    {
        gConfigread.MonsterCount = savedCount_;
        MonsterTest::TearDown();
    }
    // A table of more spots than the fixture's object table has monster slots.
    void Capacity(int count)
    {
        gConfigread.MonsterCount = count;
        gMSetBase.AllocSpawnTable(count);
    }
    int savedCount_ = 0;
};

TEST_F(MonsterSpawnTest, TheFileAddsItsRowsByTheRulesOfTheirSpot)
{
    Capacity(40);
    LoadSpawns(Map(0, Spot(0, Row(7, 10, 20, "Dir=\"5\"") + "<Spawn StartX=\"1\" />" + Row(65535, 1, 1)) +
                          Spot(1, Row(8, 30, 30, "EndX=\"34\" EndY=\"34\" Count=\"3\"") +
                                      Row(8, 30, 30, "EndX=\"34\" EndY=\"34\" Count=\"0\"")) +
                          Spot(3, Row(9, 40, 40, "EndX=\"44\" EndY=\"44\" Count=\"1\" Element=\"4\"")) +
                          Spot(9, Row(7, 1, 1)) + Spot(2, Row(6, 10, 10, "Dir=\"-1\""))) +
               Map(117, Spot(0, Row(7, 5, 5))));
    EXPECT_TRUE(Logged("Wrong Spot Type: 9"));
    ASSERT_EQ(gMSetBase.m_Count, 7);
    const MonsterSpawnSpot* fixed = gMSetBase.Spot(0);
    EXPECT_EQ(fixed->Class, 7);
    EXPECT_EQ(fixed->Dir, 5);
    EXPECT_EQ(gMSetBase.Spot(1)->Class, 0) << "a row without Index spawns class 0";
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(gMSetBase.Spot(i)->Class, 8) << "Count copies of an area row; Count 0 adds none";
    EXPECT_EQ(gMSetBase.Spot(2)->EndX, 34);
    EXPECT_EQ(gMSetBase.Spot(5)->Element, 4);
    const MonsterSpawnSpot* near = gMSetBase.Spot(6);
    EXPECT_GE(near->X, 7);
    EXPECT_LE(near->X, 13) << "a near spot is shifted once, up to 3 cells";
    EXPECT_LE(near->Dir, 7) << "Dir -1 draws a direction";
    EXPECT_EQ(gMSetBase.Spot(7), nullptr) << "map 117 is skipped whole";
}

TEST_F(MonsterSpawnTest, ANearSpotAtTheEdgeWrapsAsAByte)
{
    Capacity(200);
    std::string rows;
    for (int i = 0; i < 150; ++i)
        rows += Row(6, 1, 5);
    LoadSpawns(Map(0, Spot(2, rows)));
    bool wrapped = false;
    for (int i = 0; i < gMSetBase.m_Count; ++i)
    {
        const int x = gMSetBase.Spot(i)->X;
        ASSERT_TRUE(x <= 4 || x >= 254) << x;
        wrapped = wrapped || x >= 254;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(MonsterSpawnTest, ACountAboveTheSlotsRefusesThatRowOnly)
{
    Capacity(10);
    LoadSpawns(Map(0, Spot(1, Row(8, 30, 30, "EndX=\"34\" EndY=\"34\" Count=\"10\"") +
                                  Row(9, 30, 30, "EndX=\"34\" EndY=\"34\" Count=\"2\""))) +
               Map(1, Spot(0, Row(7, 5, 5))));
    EXPECT_TRUE(Logged("Monster attribute max over 10 (MonsterSetBase.cpp 246)"));
    ASSERT_EQ(gMSetBase.m_Count, 3) << "the rest of the file still loads";
    EXPECT_EQ(gMSetBase.Spot(0)->Class, 9);
    EXPECT_EQ(gMSetBase.Spot(2)->Map, 1);
}

TEST_F(MonsterSpawnTest, OnlyMapsServedHereAndOnlyAsManyAsFitAreKept)
{
    Capacity(3);
    ServeOnly(0);
    LoadSpawns(Map(0, Spot(0, Row(7, 5, 5))) + Map(1, Spot(0, Row(8, 5, 5))) +
               Map(0, Spot(1, Row(9, 30, 30, "EndX=\"34\" EndY=\"34\" Count=\"2\"") + Row(10, 5, 5))));
    ASSERT_EQ(gMSetBase.m_Count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gMSetBase.Spot(i)->Map, 0);
    EXPECT_EQ(gMSetBase.Spot(2)->Class, 9);

    LoadSpawns("<Map Number=\"0\"");
    EXPECT_TRUE(Logged("file open error"));
    EXPECT_EQ(gMSetBase.m_Count, 3) << "an unreadable file keeps the table";
}

TEST_F(MonsterSpawnTest, CellsOfEachKindOfSpot)
{
    Capacity(10);
    LoadSpawns(Map(0, Spot(1, Row(8, 100, 100, "EndX=\"103\" EndY=\"103\" Count=\"1\"") +
                                  Row(8, 100, 50, "EndX=\"100\" EndY=\"40\" Count=\"1\"")) +
                          Spot(2, Row(6, 60, 60)) + Spot(0, Row(7, 1, 1))));
    const MonsterSpawnSpot* near = gMSetBase.Spot(2);
    for (int i = 0; i < 300; ++i)
    {
        int16_t x = 0;
        int16_t y = 0;
        ASSERT_EQ(gMSetBase.PickSpawnCell(0, 0, x, y), 1);
        ASSERT_TRUE(x >= 100 && x <= 102 && y >= 100 && y <= 102) << "the end cell is never chosen";
        ASSERT_EQ(gMSetBase.PickSpawnCell(1, 0, x, y), 1);
        ASSERT_EQ(x, 100) << "a rectangle without width keeps its start";
        ASSERT_EQ(y, 50);
        ASSERT_EQ(gMSetBase.PickSpawnCell(2, 0, x, y), 1);
        ASSERT_LE(std::abs(x - near->X), 3);
        ASSERT_LE(std::abs(y - near->Y), 3);
    }
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(gMSetBase.PickSpawnCell(4, 0, x, y), 0) << "an index without a spot";
    EXPECT_EQ(gMSetBase.PickSpawnCell(-1, 0, x, y), 0);

    // Safe zones, walls and void are refused, an occupied cell will do.
    ASSERT_TRUE(TerrainFile().Fill(100, 100, 102, 102, MAP_ATTR_WALL).Set(101, 101, MAP_ATTR_OCCUPIED)
                    .LoadInto(MapC[0], dir_, 0, "walls.att"));
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(gMSetBase.PickSpawnCell(0, 0, x, y), 1);
        ASSERT_EQ(x, 101);
        ASSERT_EQ(y, 101);
    }
    ASSERT_TRUE(TerrainFile().Fill(100, 100, 102, 102, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    EXPECT_EQ(gMSetBase.PickSpawnCell(0, 0, x, y), 0) << "100 tries without an open cell";
}
