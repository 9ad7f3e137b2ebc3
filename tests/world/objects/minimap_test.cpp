#include "platform/console.h"
#include "support/temp_dir.h"
#include "world/base/config_read.h"
#include "world/objects/minimap.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
std::string Name(const char (&field)[MINIMAP_NAME_SIZE])
{
    return std::string(field, strnlen(field, MINIMAP_NAME_SIZE));
}

struct MiniMapTest : ::testing::Test
{
    TempDir dir;
    CSendNPCInfo info;
    std::vector<std::string> lines;
    std::mutex m;

    void SetUp() override
    {
        gConfigread.MonsterCount = 4;
        gConfigread.SummonMonsterCount = 1;
        gConfigread.PlayerCount = 3;
        gConfigread.FirstUserIndex = 5;
        gConfigread.TotalObjectCount = 8;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        platform::SetConsoleSink(
            [this](COLORREF, std::string_view text)
            {
                std::lock_guard lock(m);
                lines.emplace_back(text);
            });
    }
    void TearDown() override
    {
        platform::SetConsoleSink(nullptr);
        gObjFreeTable();
    }
    void Load(const std::string& xml)
    {
        const std::string path = dir.Write("MiniMap.xml", xml);
        info.LoadScript(path.c_str());
    }
    void Npc(int index, int cls, int map, int x, int y, uint16_t type = OBJ_NPC)
    {
        gObj[index].Type = type;
        gObj[index].Class = static_cast<uint16_t>(cls);
        gObj[index].MapNumber = static_cast<uint16_t>(map);
        gObj[index].X = static_cast<int16_t>(x);
        gObj[index].Y = static_cast<int16_t>(y);
    }
    bool Logged(const std::string& text)
    {
        std::lock_guard lock(m);
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};
} // namespace

TEST_F(MiniMapTest, LoadingReadsFromTheTagOnAndCutsTheValues)
{
    const std::string name31(31, 'n');
    Load("<MiniMapObjects><TypeOne><Skipped Id=\"9\"/><Tag Id=\"1\" MapNumber=\"2\" NPCIndex=\"0x1F\" X=\"300\" "
         "Y=\"-1\" DisplayType=\"3\" SyncType=\"1\" Name=\"" +
         name31 + "\"/><!-- a comment --><Other Id=\"2\" Name=\"" + name31 + "xyz\"/></TypeOne>" +
         "<TypeTwo><Tag Id=\"7\" MapNumber=\"70000\" X=\"5\" Y=\"6\" Name=\"Place\"/></TypeTwo></MiniMapObjects>");
    ASSERT_EQ(info.TypeOne().size(), 2u);
    const MINIMAP_TYPEONE_DATA& first = info.TypeOne()[0];
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.MapNumber, 2);
    EXPECT_EQ(first.NPCIndex, 31);
    EXPECT_EQ(first.X, 44) << "300 keeps its low 8 bits";
    EXPECT_EQ(first.Y, 255);
    EXPECT_EQ(first.DisplayType, 3);
    EXPECT_EQ(first.SyncType, 1);
    EXPECT_EQ(Name(first.Name), name31);
    EXPECT_EQ(Name(info.TypeOne()[1].Name), name31) << "a longer name is cut to 31 bytes";
    EXPECT_EQ(info.TypeOne()[1].SyncType, 0);
    ASSERT_EQ(info.TypeTwo().size(), 1u);
    EXPECT_EQ(info.TypeTwo()[0].MapNumber, static_cast<int16_t>(70000 & 0xFFFF));

    // A second file appends.
    Load("<MiniMapObjects><TypeTwo><Tag Id=\"8\"/></TypeTwo></MiniMapObjects>");
    EXPECT_EQ(info.TypeOne().size(), 2u);
    EXPECT_EQ(info.TypeTwo().size(), 2u);
}

TEST_F(MiniMapTest, MissingSectionsAndBadFiles)
{
    Load("<MiniMapObjects><TypeTwo><Tag Id=\"1\"/></TypeTwo></MiniMapObjects>");
    EXPECT_TRUE(info.TypeOne().empty());
    EXPECT_EQ(info.TypeTwo().size(), 1u);
    Load("<Other><TypeOne><Tag Id=\"1\"/></TypeOne></Other>");
    EXPECT_TRUE(info.TypeOne().empty());
    EXPECT_FALSE(Logged("load fail"));
    Load("<MiniMapObjects><TypeOne>");
    EXPECT_TRUE(Logged("MiniMap.xml load fail ("));
    info.LoadScript(nullptr);
    EXPECT_TRUE(Logged("[SendNPCInfo] lpFileName is null!!"));
    EXPECT_EQ(info.TypeTwo().size(), 1u);
}

TEST_F(MiniMapTest, FullTypeOneListTakesFixedAndLiveCells)
{
    Load(R"(<MiniMapObjects><TypeOne>
        <Tag Id="1" MapNumber="0" NPCIndex="240" X="10" Y="11" DisplayType="4" SyncType="1" Name="Fixed"/>
        <Mark Id="2" MapNumber="0" NPCIndex="241" X="12" Y="13" DisplayType="5" SyncType="0" Name="Compact only"/>
        <Mark Id="3" MapNumber="0" NPCIndex="242" X="1" Y="1" DisplayType="6" SyncType="2" Name="Follows"/>
        <Mark Id="4" MapNumber="0" NPCIndex="243" X="1" Y="1" DisplayType="7" SyncType="2" Name="Absent"/>
        <Mark Id="5" MapNumber="1" NPCIndex="240" X="14" Y="15" DisplayType="4" SyncType="1" Name="Elsewhere"/>
        <Mark Id="6" MapNumber="0" NPCIndex="0" X="16" Y="17" DisplayType="8" SyncType="3" Name="Unknown kind"/>
    </TypeOne></MiniMapObjects>)");
    Npc(1, 242, 0, 300, 40); // two NPCs of the class: the lower index wins
    Npc(2, 242, 0, 90, 91);
    Npc(0, 243, 1, 5, 5);           // class 243 only on another map
    Npc(5, 243, 0, 6, 6, OBJ_USER); // past the monster range and a user

    const std::vector<PMSG_MINIMAP_OBJECT> notices = info.TypeOneObjects(0);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].h.c, 0xC1);
    EXPECT_EQ(notices[0].h.size, 41);
    EXPECT_EQ(notices[0].h.headcode, 0xE7);
    EXPECT_EQ(notices[0].h.subcode, 0x03);
    EXPECT_EQ(notices[0].Id, 1);
    EXPECT_EQ(notices[0].Kind, 1);
    EXPECT_EQ(notices[0].DisplayType, 4);
    EXPECT_EQ(notices[0].Hide, 0);
    EXPECT_EQ(notices[0].X, 10);
    EXPECT_EQ(notices[0].Y, 11);
    EXPECT_EQ(Name(notices[0].Name), "Fixed");
    EXPECT_EQ(notices[1].Id, 3);
    EXPECT_EQ(notices[1].X, 300 & 0xFF);
    EXPECT_EQ(notices[1].Y, 40);

    const std::vector<PMSG_MINIMAP_MARK> compact = info.TypeOneCompact(0);
    ASSERT_EQ(compact.size(), 5u);
    EXPECT_EQ(compact[1].Id, 2);
    EXPECT_EQ(compact[1].h.size, 10);
    EXPECT_EQ(compact[1].h.subcode, 0x04);
    EXPECT_EQ(compact[1].Kind, 1);
    EXPECT_EQ(compact[1].DisplayType, 5);
    EXPECT_EQ(compact[1].X, 12);
    EXPECT_EQ(compact[2].X, 1) << "the compact list takes the file's cell";
}

TEST_F(MiniMapTest, TypeTwoList)
{
    Load(R"(<MiniMapObjects><TypeTwo>
        <Tag Id="1" MapNumber="3" X="10" Y="11" Name="Camp"/>
        <Mark Id="2" MapNumber="4" X="12" Y="13" Name="Other"/>
    </TypeTwo></MiniMapObjects>)");
    const std::vector<PMSG_MINIMAP_OBJECT> notices = info.TypeTwoObjects(3);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Kind, 0);
    EXPECT_EQ(notices[0].DisplayType, 1);
    EXPECT_EQ(notices[0].X, 10);
    EXPECT_EQ(Name(notices[0].Name), "Camp");
}

TEST_F(MiniMapTest, AJumpingNpcMovesItsMarks)
{
    Load(R"(<MiniMapObjects><TypeOne>
        <Tag Id="1" MapNumber="0" NPCIndex="44" DisplayType="2" SyncType="2" Name="Wanderer"/>
        <Mark Id="2" MapNumber="3" NPCIndex="44" DisplayType="2" SyncType="2" Name="Wanderer"/>
        <Mark Id="3" MapNumber="3" NPCIndex="44" DisplayType="2" SyncType="1" Name="Fixed twin"/>
    </TypeOne></MiniMapObjects>)");
    auto [removal, showing] = info.NpcMovedNotices(0, 3, 10, 11, 20, 21, 44);
    ASSERT_TRUE(removal && showing);
    EXPECT_EQ(removal->Id, 1);
    EXPECT_EQ(removal->Hide, 1);
    EXPECT_EQ(removal->X, 10);
    EXPECT_EQ(showing->Id, 2);
    EXPECT_EQ(showing->Hide, 0);
    EXPECT_EQ(showing->Y, 21);

    auto [noRemoval, onlyShowing] = info.NpcMovedNotices(5, 3, 10, 11, 20, 21, 44);
    EXPECT_FALSE(noRemoval) << "no mark on the old map: its players get nothing";
    EXPECT_TRUE(onlyShowing);

    auto [none1, none2] = info.NpcMovedNotices(0, 3, 1, 1, 2, 2, 44 + 256);
    EXPECT_FALSE(none1 || none2) << "a class above 255 names no mark";
}

TEST_F(MiniMapTest, TheMarksOfAWanderingNpcFollowItWhereverItStands)
{
    Load(R"(<MiniMapObjects><TypeOne>
        <Tag Id="1" MapNumber="0" NPCIndex="229" DisplayType="2" SyncType="2" Name="Wanderer"/>
        <Mark Id="2" MapNumber="3" NPCIndex="229" DisplayType="2" SyncType="2" Name="Wanderer"/>
        <Mark Id="3" MapNumber="3" NPCIndex="229" X="9" Y="9" DisplayType="2" SyncType="1" Name="Fixed twin"/>
        <Mark Id="4" MapNumber="3" NPCIndex="230" DisplayType="2" SyncType="2" Name="Other"/>
    </TypeOne></MiniMapObjects>)");
    Npc(1, 229, 3, 40, 41);
    Npc(2, 230, 3, 50, 51);
    const std::vector<PMSG_MINIMAP_OBJECT> notices = info.FollowingObjects(229);
    ASSERT_EQ(notices.size(), 1u) << "only the mark of the map it stands on, and no fixed twin";
    EXPECT_EQ(notices[0].Id, 2);
    EXPECT_EQ(notices[0].Hide, 0);
    EXPECT_EQ(notices[0].X, 40);
    EXPECT_EQ(notices[0].Y, 41);
    EXPECT_TRUE(info.FollowingObjects(568).empty()) << "a class above 255 names no mark";
}

TEST_F(MiniMapTest, SendersRefuseABadUserIndex)
{
    info.SendTypeOneObjects(-1, 0);
    EXPECT_TRUE(Logged("error : SendNPCInfo "));
    lines.clear();
    info.SendTypeTwoObjects(8, 0);
    info.SendTypeOneCompact(100, 0);
    EXPECT_EQ(lines.size(), 2u);
    lines.clear();
    info.SendTypeOneObjects(6, 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(MiniMapTest, SampleFilesLoad)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    for (const char* file : {"MiniMap.xml", "MiniMap_BattleCore.xml"})
    {
        CSendNPCInfo sample;
        sample.LoadScript((std::string(source) + "/data/Data/Maps/" + file).c_str());
        EXPECT_FALSE(sample.TypeOne().empty()) << file;
        EXPECT_FALSE(sample.TypeTwoObjects(0).empty()) << file;
        EXPECT_FALSE(sample.TypeOneObjects(0).empty()) << file;
    }
    EXPECT_FALSE(Logged("load fail"));
}
