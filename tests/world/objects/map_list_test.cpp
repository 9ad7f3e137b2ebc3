#include "platform/path.h"
#include "terrain_fixture.h"
#include "tests/world/log_capture.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_exit.h"
#include "world/objects/map_attribute.h"
#include "world/objects/map_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string SourceDir()
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    return source ? source : "";
}

struct ConsoleCapture
{
    LogCapture log;
    int Count(const std::string& text) const { return static_cast<int>(log.Count(text)); }
};

// The data folder and the settings the map list reads, put back afterwards.
struct DataFolderGuard
{
    std::string folder = gConfigread.DataFolder();
    int32_t itemCount = gConfigread.MapItemCount;
    int32_t serverType = gConfigread.ServerType;
    ~DataFolderGuard()
    {
        gConfigread.SetDataFolder(folder);
        gConfigread.MapItemCount = itemCount;
        gConfigread.ServerType = serverType;
    }
};
} // namespace

TEST(MapList, SectionsSlotsAndDefaults)
{
    TempDir dir;
    const std::string path = dir.Write("MapList.xml", R"(<MapList>
        <DefaultMaps>
            <Map Number="0" File="A.att" />
            <Map Number="0x2" File="B.att" />
            <Map Number="3" />
            <Map Number="117" File="X.att" />
            <Map File="Y.att" />
            <Map Number="0" File="C.att" />
        </DefaultMaps>
        <CrywolfEventAttr>
            <Map Number="34" OccupationState="2" File="Cw2.att" />
            <Map Number="34" OccupationState="3" File="Cw3.att" />
            <Map Number="200" OccupationState="0" File="Cw0.att" />
        </CrywolfEventAttr>
        <KanturuEventAttr>
            <Map Number="39" MayaState="1" File="K1.att" />
            <Map Number="39" File="K.att" />
        </KanturuEventAttr>
    </MapList>)");
    MapListFiles files;
    ASSERT_TRUE(ReadMapList(path, files));
    EXPECT_EQ(files.maps[0], "C.att") << "a later element replaces an earlier one";
    EXPECT_EQ(files.maps[2], "B.att");
    EXPECT_EQ(files.maps[3], "Null.att");
    EXPECT_EQ(files.maps[1], "");
    EXPECT_EQ(files.crywolf[0], "");
    EXPECT_EQ(files.crywolf[2], "Cw2.att");
    EXPECT_EQ(files.kanturu[0], "");
    EXPECT_EQ(files.kanturu[1], "K1.att");
    EXPECT_FALSE(ReadMapList(dir.File("none.xml"), files));
}

// The terrain comes from the chosen data folder, a Data-%d folder included.
TEST(MapList, TerrainIsReadFromTheChosenDataFolder)
{
    DataFolderGuard guard;
    ConsoleCapture console;
    TempDir dir;
    dir.Write("Data-7/Maps/MapList.xml",
              R"(<MapList><DefaultMaps><Map Number="0" File="Own.att" /><Map Number="5" File="Gone.att" />
                 </DefaultMaps><KanturuEventAttr><Map Number="39" MayaState="0" File="Own.att" />
                 </KanturuEventAttr></MapList>)");
    dir.Write("Data-7/Maps/MapTerrains/Own.att", TerrainFile(200, 100).Set(10, 10, MAP_ATTR_SAFE).bytes);
    dir.Write("Data/Maps/MapTerrains/Own.att", TerrainFile(200, 100).Set(10, 10, MAP_ATTR_WALL).bytes);
    gConfigread.SetDataFolder(dir.File("Data-7") + "\\");
    gConfigread.MapItemCount = 7;
    gConfigread.ServerType = SERVER_TYPE_NORMAL;

    LoadMapList();
    EXPECT_EQ(MapC[0].GetCellAttribute(10, 10), MAP_ATTR_SAFE);
    EXPECT_EQ(MapC[0].Width(), 200);
    EXPECT_EQ(MapC[0].ItemCount(), 7);
    EXPECT_EQ(MapC[116].ItemCount(), 7);
    EXPECT_EQ(MapC[5].GetMapNumber(), 5);
    EXPECT_EQ(KanturuTerrainVariant[0].GetCellAttribute(10, 10), MAP_ATTR_SAFE);
    EXPECT_EQ(KanturuTerrainVariant[0].GetMapNumber(), 39);
    // Every map but 0 fails, and the second Kanturu variant: 116 maps and one variant.
    EXPECT_EQ(console.Count("Map attribute reading error"), 117);
    EXPECT_EQ(console.Count("[Maps] Error: "), 117);
    EXPECT_EQ(console.Count("Gone.att"), 1);
}

TEST(MapList, AnUnreadableListEndsTheProcess)
{
    DataFolderGuard guard;
    ConsoleCapture console;
    TempDir dir;
    gConfigread.SetDataFolder(dir.File("Nowhere") + "\\");
    std::vector<int> exits;
    SetSettingsExitHandler([&](int code) { exits.push_back(code); });
    LoadMapList();
    SetSettingsExitHandler(nullptr);
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(console.Count("Failed to load MapList.xml file!"), 1);
}

// The shipped world: every map of the list has its terrain, and start-up reads all of them.
TEST(MapList, SampleWorldLoadsWithoutErrors)
{
    if (SourceDir().empty())
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    DataFolderGuard guard;
    ConsoleCapture console;
    for (int serverType : {SERVER_TYPE_NORMAL, SERVER_TYPE_CASTLE_SIEGE})
    {
        gConfigread.SetDataFolder(SourceDir() + "/data/Data/");
        gConfigread.ServerType = serverType;
        gConfigread.MapItemCount = 3;
        LoadMapList();
    }
    EXPECT_EQ(console.Count("[Maps] Error"), 0);
    EXPECT_EQ(console.Count("reading error"), 0);
    for (int map = 0; map < MAX_NUMBER_MAP; ++map)
        EXPECT_TRUE(MapC[map].HasTerrain()) << map;
    // The arrival rectangles of the sample maps are open ground; map 0's town is a safe zone.
    for (int map = 0; map <= 3; ++map)
    {
        const MapRegenRect& r = MapC[map].m_RegenRect[map];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(MapC[map].GetCellAttribute(x, y), MAP_ATTR_SAFE) << map << ": " << x << "," << y;
    }
    EXPECT_EQ(MapC[0].GetCellAttribute(0, 100), MAP_ATTR_WALL);
    EXPECT_EQ(MapC[0].GetCellAttribute(100, 254), MAP_ATTR_WALL);
    EXPECT_EQ(MapC[4].IsStandableCell(100, 100), 0) << "maps outside the sample world are sealed";
    EXPECT_EQ(CrywolfTerrainVariant[2].GetMapNumber(), 34);
}

// The generator writes the committed files again, byte for byte, and they load back to the same grid.
TEST(TerrainGenerator, OutputMatchesTheCommittedFilesAndLoadsBack)
{
    if (SourceDir().empty())
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    TempDir dir;
    const std::string python = platform::FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " " + SourceDir() + "/tools/terrain_gen/terrain_gen.py --out " +
                                dir.Path().string() + " > " + dir.File("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        if (entry.path().extension() != ".att")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        std::string generated;
        std::string committed;
        ASSERT_TRUE(platform::ReadFile(entry.path().string(), generated));
        ASSERT_TRUE(platform::ReadFile(SourceDir() + "/data/Data/Maps/MapTerrains/" + name, committed)) << name;
        EXPECT_EQ(generated, committed) << name << " is stale: run tools/terrain_gen/terrain_gen.py";
        ASSERT_EQ(generated.size(), static_cast<size_t>(MAP_TERRAIN_HEADER + MAP_GRID_CELLS)) << name;

        MapClass map;
        ASSERT_EQ(map.LoadTerrain(entry.path().string().c_str()), 1);
        EXPECT_EQ(map.Width(), static_cast<uint8_t>(generated[1]));
        EXPECT_EQ(map.Height(), static_cast<uint8_t>(generated[2]));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Grid()), MAP_GRID_CELLS),
                  generated.substr(MAP_TERRAIN_HEADER))
            << name;
    }
    EXPECT_EQ(files, 26);
}

// A map that players are sent to must have open ground, and so must the area of every gate.
TEST(TerrainGenerator, CheckRefusesAMapInUseWithoutOpenGround)
{
    if (SourceDir().empty())
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    std::string mapList;
    ASSERT_TRUE(platform::ReadFile(SourceDir() + "/data/Data/Maps/MapList.xml", mapList));
    const std::string lake = "<Map Number=\"113\" File=\"NixieLake.att\" />";
    const size_t at = mapList.find(lake);
    ASSERT_NE(at, std::string::npos);
    mapList.replace(at, lake.size(), "<Map Number=\"113\" File=\"Null.att\" />");
    TempDir dir;
    const std::string python = platform::FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " " + SourceDir() + "/tools/terrain_gen/terrain_gen.py --check --map-list " +
                                dir.Write("MapList.xml", mapList) + " > " + dir.File("log.txt") + " 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0) << command;
    std::string log;
    ASSERT_TRUE(platform::ReadFile(dir.File("log.txt"), log));
    EXPECT_EQ(log, "map 113 (Nixie lake boss zone) has no walkable cell in Null.att (DefaultMaps)\n"
                   "gate 522: no walkable cell in its area [60, 218, 63, 221] of map 113 (Null.att)\n"
                   "gate 531: no walkable cell in its area [29, 230, 32, 232] of map 113 (Null.att)\n");
}

TEST(MapAttributeFile, RowsDefaultsAndRefusals)
{
    ConsoleCapture console;
    TempDir dir;
    const std::string path = dir.Write("MapAttribute.xml", R"(<MapAttribute><Config>
        <Map Number="1" PvPConfig="1" ExpBonus="0.25" VipLevel="2" Gens="3" BlockEntry="1" VyrHelperOn="true"
             MapNonPK="1" />
        <Map Number="2" PkLevelIncrease="0" VyrHelperOnVip="yes" />
        <Map Number="117" PvPConfig="1" />
        <Map PvPConfig="1" />
        <Map Number="0x3" RegenOnSamePlace="1" />
    </Config></MapAttribute>)");
    MapAttribute table;
    table.LoadFile(path.c_str());
    EXPECT_EQ(console.Count("[Map Attribute] Invalid MapNumber (117)"), 1);
    EXPECT_EQ(console.Count("[Map Attribute] Invalid MapNumber (-1)"), 1);
    EXPECT_EQ(console.Count("MapAttribute::LoadFile() -> Success!"), 1);

    const MapAttributeRow& one = table.Get(1);
    EXPECT_EQ(one.PvPConfig, 1);
    EXPECT_FLOAT_EQ(one.ExpBonus, 0.25f);
    EXPECT_EQ(one.VipLevel, 2);
    EXPECT_EQ(one.Gens, 3);
    EXPECT_EQ(one.BlockEntry, 1);
    EXPECT_TRUE(one.VyrHelperOn);
    EXPECT_TRUE(one.MapNonPK);
    EXPECT_EQ(one.PkLevelIncrease, 1) << "missing attribute";
    EXPECT_EQ(table.Get(2).PkLevelIncrease, 0);
    EXPECT_TRUE(table.Get(2).VyrHelperOnVip);
    EXPECT_EQ(table.Get(2).Gens, -1);
    EXPECT_EQ(table.Get(3).RegenOnSamePlace, 1);
    EXPECT_EQ(table.Get(5).PkLevelIncrease, 0) << "a map without an element keeps the reset values";
    EXPECT_EQ(table.Get(5).Gens, -1);
    EXPECT_EQ(table.Get(117).PvPConfig, 0);

    // A failed reload leaves the reset table.
    table.LoadFile(dir.File("missing.xml").c_str());
    EXPECT_EQ(table.Get(1).PvPConfig, 0);
    EXPECT_EQ(console.Count("Failed to load "), 1);
    EXPECT_EQ(console.Count("[ERROR] MapAttribute load failed: "), 1);
}

TEST(MapAttributeFile, SampleFileLoads)
{
    if (SourceDir().empty())
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    ConsoleCapture console;
    MapAttribute table;
    table.LoadFile((SourceDir() + "/data/Data/Maps/MapAttribute.xml").c_str());
    EXPECT_EQ(console.Count("Success!"), 1);
    EXPECT_EQ(console.Count("Invalid"), 0);
    EXPECT_TRUE(table.Get(0).MapNonPK);
}
