#include "common/map_server_table.h"
#include "support/temp_dir.h"
#include "world/base/config_read.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

// The world server's copy of the table knows this server's code and asks the object table about players.
TEST(MapServerWorldSide, TheWorldsTableUsesTheServerCodeAndThePlayingUsers)
{
    ASSERT_NE(&MapC[0], nullptr); // the maps register the world's side
    EXPECT_TRUE(g_MapServerManager.IsWorldSide());

    const int32_t savedCode = gConfigread.ServerCode;
    gConfigread.ServerCode = 3;
    gConfigread.MonsterCount = 1;
    gConfigread.SummonMonsterCount = 1;
    gConfigread.PlayerCount = 2;
    gConfigread.FirstUserIndex = 2;
    gConfigread.TotalObjectCount = 4;
    gObjAllocateTable();
    ASSERT_NE(gObj, nullptr);

    TempDir dir;
    const std::string path = dir.Write("MapServerInfo.xml", R"(<MapServer><ServerList>
        <Server Code="3" Group="2" Initiation="1" IP="127.0.0.1" Port="55901" />
        <Server Code="4" Group="2" Initiation="1" IP="127.0.0.1" Port="55902" />
        </ServerList><ServerMapping><Server Code="3" MoveAble="0" MapNumber="2" DestServerCode="4" />
        </ServerMapping></MapServer>)");
    g_MapServerManager.LoadData(path.c_str());
    EXPECT_EQ(g_MapServerManager.GetMapSvrGroup(), 2);
    EXPECT_EQ(g_MapServerManager.IsMapServedHere(2), 0);

    gObj[2].Connected = PLAYER_PLAYING;
    gObj[2].MapNumber = 0;
    EXPECT_EQ(g_MapServerManager.CheckMoveMapSvr(2, 2, -1), 4);
    EXPECT_EQ(g_MapServerManager.CheckMoveMapSvr(2, 1, -1), 3);
    gObj[2].Connected = PLAYER_LOGGED;
    EXPECT_EQ(g_MapServerManager.CheckMoveMapSvr(2, 2, -1), 3) << "not playing yet";
    EXPECT_EQ(g_MapServerManager.CheckMoveMapSvr(9, 2, -1), 3) << "not an object";

    // Later tests find no map-server entry of their own, as without the file.
    g_MapServerManager.LoadData(dir.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
    gObjFreeTable();
    gConfigread.ServerCode = savedCode;
}
