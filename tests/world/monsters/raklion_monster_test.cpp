// The Raklion monster set: its own list of cells, loaded only where the role allows the event.
#include "tests/world/monsters/monster_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/raklion_monster_mng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
std::string Record(int index, int x, int y, int dir = 1)
{
    return "<Monster Group=\"1\" Index=\"" + std::to_string(index) + "\" MapNumber=\"0\" Distance=\"2\" StartX=\"" +
           std::to_string(x) + "\" StartY=\"" + std::to_string(y) + "\" Dir=\"" + std::to_string(dir) + "\" />";
}
} // namespace

class RaklionSetTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        saved_ = gConfigread.ServerTypeEventSwitches[0][EVENT_SWITCH_RAKLION];
        gConfigread.ServerTypeEventSwitches[0][EVENT_SWITCH_RAKLION] = 1;
        g_RaklionMonsterMng = CRaklionMonsterMng{};
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(459, "Boss"));
    }
    void TearDown() override
    {
        gConfigread.ServerTypeEventSwitches[0][EVENT_SWITCH_RAKLION] = saved_;
        g_RaklionMonsterMng = CRaklionMonsterMng{};
        MonsterTest::TearDown();
    }
    void Load(const std::string& records)
    {
        g_RaklionMonsterMng.LoadSpawnList(
            files_.Write("RaklionHatchery_Monsters.xml", "<RaklionEvent>" + records + "</RaklionEvent>"));
    }

    uint8_t saved_ = 0;
};

TEST_F(RaklionSetTest, AListOfMoreThanTwentySixKeepsTheFirstTwentySix)
{
    std::string records;
    for (int i = 0; i < 30; ++i)
        records += Record(2, 10 + i, 20);
    Load(records);
    EXPECT_EQ(g_RaklionMonsterMng.Count, 26);
    EXPECT_EQ(g_RaklionMonsterMng.Records[25].StartX, 35);
    EXPECT_EQ(LoggedCount("[Raklion][MonsterSetBase] - Exceed Max Info Count (26)"), 1);
    EXPECT_EQ(g_RaklionMonsterMng.Loaded, 1);
    EXPECT_TRUE(Logged("RaklionHatchery_Monsters.xml file is Loaded"));
}

TEST_F(RaklionSetTest, WithoutTheRolesSwitchNothingIsLoaded)
{
    gConfigread.ServerTypeEventSwitches[0][EVENT_SWITCH_RAKLION] = 0;
    Load(Record(2, 10, 10));
    EXPECT_EQ(g_RaklionMonsterMng.Count, 0);
    EXPECT_FALSE(Logged("[Raklion]"));
}

TEST_F(RaklionSetTest, AnUnreadableFileKeepsTheOldList)
{
    Load(Record(459, 50, 60));
    g_RaklionMonsterMng.LoadSpawnList(files_.Write("Broken.xml", "<RaklionEvent><Monster"));
    EXPECT_EQ(g_RaklionMonsterMng.Count, 1);
    EXPECT_EQ(g_RaklionMonsterMng.Records[0].Index, 459);
    EXPECT_EQ(g_RaklionMonsterMng.Loaded, 0);
    EXPECT_TRUE(Logged("[Raklion][MonsterSetBase] - Can't Load"));
}

TEST_F(RaklionSetTest, MonstersStandOnTheirRecordOrNearItOutsideTheSafeZone)
{
    ASSERT_TRUE(TerrainFile().Fill(70, 70, 72, 72, MAP_ATTR_SAFE).Set(40, 40, MAP_ATTR_OCCUPIED)
                    .Fill(100, 100, 110, 110, MAP_ATTR_WALL).LoadInto(MapC[0], files_, 0));
    Load(Record(459, 40, 40, 255) + Record(2, 71, 71, 4) + Record(2, 105, 105));
    g_RaklionMonsterMng.CreateAllMonsters();
    int placed[3] = {-1, -1, -1};
    for (int i = 0; i < kMonsters; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].PosNum >= 0 && gObj[i].PosNum < 3)
            placed[gObj[i].PosNum] = i;
    ASSERT_GE(placed[0], 0);
    const OBJECT_DATA& boss = gObj[placed[0]];
    EXPECT_EQ(boss.Class, 459);
    EXPECT_EQ(boss.X, 40) << "an occupied cell is taken all the same";
    EXPECT_LT(boss.Dir, 8) << "255 draws a direction";
    const OBJECT_DATA& near = gObj[placed[1]];
    EXPECT_LE(std::abs(near.X - 71), 3);
    EXPECT_LE(std::abs(near.Y - 71), 3);
    EXPECT_FALSE(MapC[0].GetCellAttribute(near.X, near.Y) & MAP_ATTR_SAFE);
    EXPECT_EQ(near.Dir, 4);
    const OBJECT_DATA& walled = gObj[placed[2]];
    EXPECT_EQ(walled.X, 105) << "no open cell within 3: it stays on its record";
    EXPECT_TRUE(Logged("Error location Raklion Monster Error"));
}

TEST_F(RaklionSetTest, PlacementRefusesRecordsAndObjectsOutsideItsTables)
{
    Load(Record(2, 10, 10));
    EXPECT_EQ(g_RaklionMonsterMng.PlaceMonster(0, 26), 0);
    EXPECT_TRUE(Logged("ERROR : RaklionMonsterMng 128"));
    EXPECT_EQ(g_RaklionMonsterMng.PlaceMonster(-5, 0), 0);
    EXPECT_TRUE(Logged("ERROR : RaklionMonsterMng 122"));
    int16_t x = 0, y = 0;
    EXPECT_EQ(g_RaklionMonsterMng.FindFreeCell(-1, 0, x, y), 0);
    EXPECT_TRUE(Logged("ERROR : RaklionMonsterMng 175"));
}

// A Raklion monster's record number names a record of the Raklion list, never a spot of the spawn table.
TEST_F(RaklionSetTest, ARecordNumberIsNoSpawnSpotForTheElementOrTheRespawn)
{
    LoadSpawns("<Map Number=\"0\"><Spot Type=\"3\"><Spawn Index=\"2\" Distance=\"0\" StartX=\"200\" StartY=\"200\" "
               "EndX=\"200\" EndY=\"200\" Count=\"1\" Element=\"4\" /></Spot></Map>");
    ASSERT_NE(gMSetBase.Spot(0), nullptr);
    ASSERT_EQ(gMSetBase.Spot(0)->Element, 4);
    Load(Record(2, 60, 60) + Record(777, 64, 64));
    gObjMonsterCursor = 0;
    g_RaklionMonsterMng.CreateAllMonsters();
    OBJECT_DATA& hound = gObj[0];
    ASSERT_EQ(hound.Class, 2);
    EXPECT_EQ(hound.PosNum, 0);
    EXPECT_NE(hound.ElementNumber, 4) << "the element of the hound's class, not of spawn spot 0";
    EXPECT_EQ(gObj[1].Connected, PLAYER_EMPTY) << "a record of an unknown class leaves no half-built monster";

    // Killed away from its record, it comes back beside the record's cell, not on spawn spot 0.
    hound.X = hound.TX = 150;
    hound.Y = hound.TY = 150;
    hound.Live = 0;
    ASSERT_EQ(gObjMonsterRespawn(0), 1);
    EXPECT_LE(std::abs(hound.X - 60), 3);
    EXPECT_LE(std::abs(hound.Y - 60), 3);
}

// On the Raklion map a monster of the list roams within the leash of the map's own monsters, whatever spawn spot
// shares its record number.
TEST_F(RaklionSetTest, ARecordNumberIsNoSpawnSpotForTheRoaming)
{
    LoadSpawns("<Map Number=\"0\"><Spot Type=\"3\"><Spawn Index=\"2\" Distance=\"0\" StartX=\"200\" StartY=\"200\" "
               "EndX=\"200\" EndY=\"200\" Count=\"1\" /></Spot></Map>");
    ASSERT_NE(gMSetBase.Spot(0), nullptr);
    OBJECT_DATA& hound = Monster(0, 2, 58, 100, 100);
    hound.PosNum = 0;
    hound.PosInRaklionList = 1;
    hound.StartX = hound.StartY = 100;
    EXPECT_EQ(gObjMonsterCheckMoveRange(&hound, 104, 100), 1);
    EXPECT_EQ(gObjMonsterCheckMoveRange(&hound, 131, 100), 0);
    EXPECT_TRUE(Logged("[ KANTURU/RAKLION ][ Debug - m_PosNum ] Fail"));
}
