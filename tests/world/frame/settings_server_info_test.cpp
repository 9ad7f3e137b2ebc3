#include "settings_fixture.h"

#include <cstring>

namespace
{
class ServerInfoTest : public SettingsFixture
{
};
}

TEST_F(ServerInfoTest, MissingFileGivesTheDefaultsAndTheBox)
{
    CConfigread cfg;
    cfg.LoadServerInfo(true);
    EXPECT_TRUE(Logged("Error - cannot load .\\Valdor.ini file"));
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_EQ(cfg.MonsterCount, 12500);
    EXPECT_EQ(cfg.SummonMonsterCount, 500);
    EXPECT_EQ(cfg.PlayerCount, 50);
    EXPECT_EQ(cfg.TotalObjectCount, 13050);
    EXPECT_EQ(cfg.FirstUserIndex, 13000);
    EXPECT_EQ(cfg.MapItemCount, 300);
    EXPECT_STREQ(cfg.PellamIP, "127.0.0.1");
    EXPECT_STREQ(cfg.TavishIP, "");
    EXPECT_EQ(cfg.ValdorPort, 55901);
    EXPECT_EQ(cfg.TavishPort, 55557);
    EXPECT_EQ(cfg.LogCreate, 1);
    EXPECT_EQ(cfg.LogFileMaxSizeInMB, 256);
    EXPECT_EQ(cfg.MachineIDConnectionLimitCount, 3);
    EXPECT_STREQ(cfg.SerialCheckLogPath, ".\\Log\\SERIAL_CHECK_LOG");
}

TEST_F(ServerInfoTest, IntegersTakeTheirBaseAndTextsAreCut)
{
    Write("Valdor.ini", "[ValdorInfo]\n"
                        "PlayerCount = 0100\n"
                        "MonsterCount = 0x10\n"
                        "SummonMonsterCount = 4\n"
                        "ServerName = " + std::string(70, 'n') + "\n"
                        "IsTestServer = 7\n"
                        "GMLogPath = .\\Log\\Gm\n");
    CConfigread cfg;
    cfg.LoadServerInfo(true);
    EXPECT_EQ(cfg.PlayerCount, 64);
    EXPECT_EQ(cfg.MonsterCount, 16);
    EXPECT_EQ(cfg.TotalObjectCount, 84);
    EXPECT_EQ(cfg.FirstUserIndex, 20);
    EXPECT_EQ(std::strlen(cfg.ServerName), 49u);
    EXPECT_EQ(cfg.IsTestServer, 1);
    EXPECT_STREQ(cfg.GMLogPath, ".\\Log\\Gm");
}

TEST_F(ServerInfoTest, WrongServerTypeEndsStartUp)
{
    for (const char* type : {"4", "-1"})
    {
        Write("Valdor.ini", std::string("[ValdorInfo]\nServerType = ") + type + "\nServerName = before\n");
        CConfigread cfg;
        exitCode_.reset();
        cfg.LoadServerInfo(true);
        ASSERT_TRUE(exitCode_.has_value()) << type;
        EXPECT_EQ(*exitCode_, 0);
        EXPECT_TRUE(Logged("Error - wrong ServerType. Please set correct value and run Valdor again."));
    }
}

TEST_F(ServerInfoTest, ReloadKeepsTheFirstLoadKeys)
{
    Write("Valdor.ini", "[ValdorInfo]\nServerType = 1\nPlayerCount = 10\nMapItemCount = 7\nServerName = One\n");
    CConfigread cfg;
    cfg.LoadServerInfo(true);
    Write("Valdor.ini", "[ValdorInfo]\nServerType = 9\nPlayerCount = 99\nMapItemCount = 8\nServerName = Two\n");
    cfg.LoadServerInfo(false);
    EXPECT_FALSE(exitCode_.has_value()); // the role is never re-checked: it is never re-read
    EXPECT_EQ(cfg.ServerType, 1);
    EXPECT_EQ(cfg.PlayerCount, 10);
    EXPECT_EQ(cfg.MapItemCount, 7);
    EXPECT_EQ(cfg.TotalObjectCount, 12500 + 500 + 10);
    EXPECT_STREQ(cfg.ServerName, "Two");
}

TEST_F(ServerInfoTest, EventSwitchesFollowTheRole)
{
    CConfigread cfg;
    cfg.SetServerTypeEventSwitches();
    auto onColumns = [&](int role) {
        std::vector<int> on;
        for (int c = 0; c < EVENT_SWITCH_COUNT; ++c)
        {
            if (cfg.ServerTypeEventSwitches[role][c])
                on.push_back(c);
        }
        return on;
    };
    EXPECT_EQ(onColumns(0).size(), 29u);
    for (int off : {4, 5, 6, 13, 14, 15, 16, 18})
        EXPECT_EQ(cfg.ServerTypeEventSwitches[0][off], 0) << off;
    EXPECT_EQ(onColumns(1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(onColumns(2), (std::vector<int>{13, 14}));
    EXPECT_EQ(onColumns(3), (std::vector<int>{15, 16}));

    cfg.ServerType = SERVER_TYPE_OBELISK_WAR;
    EXPECT_TRUE(cfg.IsEventSwitchOn(EVENT_SWITCH_ACHERON_GUARDIAN));
    EXPECT_FALSE(cfg.IsEventSwitchOn(EVENT_SWITCH_BLOOD_CASTLE));
    EXPECT_FALSE(cfg.IsEventSwitchOn(EVENT_SWITCH_COUNT));
}

TEST_F(ServerInfoTest, DataFolderNeedsCommonServerCfgInTheNumberedFolder)
{
    std::filesystem::create_directories(Root() / "Data-7");
    CConfigread cfg;
    cfg.ServerCode = 7;
    cfg.ChooseDataFolder();
    EXPECT_EQ(cfg.DataFolder(), "..\\Data\\"); // Data-7 exists, but without the file

    Write("../Data-7/CommonServer.cfg", "[ValdorInfo]\n");
    cfg.ChooseDataFolder();
    EXPECT_EQ(cfg.DataFolder(), "..\\Data-7\\");
    EXPECT_EQ(cfg.BuildDataPath("\\Other\\ConnectMember.xml"), "..\\Data-7\\\\Other\\ConnectMember.xml");
    EXPECT_EQ(cfg.BuildDataPath("AntiHack.ini"), "..\\Data-7\\AntiHack.ini");

    cfg.ServerCode = 8;
    cfg.ChooseDataFolder();
    EXPECT_EQ(cfg.DataFolder(), "..\\Data\\");
}
