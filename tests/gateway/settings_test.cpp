#include "gateway/tavish_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(SettingsTest, AMissingFileGivesTheDefaults)
{
    TempDir dir;
    TvSettings s;
    TvReadSettings(s, dir.File("Tavish.ini").c_str());
    EXPECT_EQ(s.TcpPort, 44405);
    EXPECT_EQ(s.UdpPort, 55667);
    EXPECT_EQ(s.MaxConnectionsPerIP, 5);
    EXPECT_EQ(s.MaxPacketsPerSecond, 50);
    EXPECT_STREQ(s.LauncherProxyWhiteListIP, "127.0.0.1");
    EXPECT_STREQ(s.Version, "1.05.91");
    EXPECT_STREQ(s.VersionFile, "version.dat");
    EXPECT_EQ(s.FTPPort, 21);
    EXPECT_STREQ(s.HostURL, "192.168.10.20");
    EXPECT_STREQ(s.FTPLogin, "vyronline");
    EXPECT_STREQ(s.FTPPasswd, "bratwelk");
}

TEST(SettingsTest, ValuesAreCutToTheirFieldsAndPortsWrap)
{
    TempDir dir;
    std::string file = dir.Write("Tavish.ini", "[Config]\nTCP_PORT=70000\nUDP_PORT=1234\n"
                                               "LauncherProxyWhiteListIP=123.123.123.123456\n"
                                               "[AutoUpdate]\nVersion=1.05.9123\n"
                                               "FTPLogin=abcdefghijklmnopqrstuvwxyz\nFTPPort=65537\n");
    TvSettings s;
    TvReadSettings(s, file.c_str());
    EXPECT_EQ(s.TcpPort, 4464);
    EXPECT_EQ(s.UdpPort, 1234);
    EXPECT_EQ(s.FTPPort, 1);
    EXPECT_STREQ(s.Version, "1.05.912");
    EXPECT_STREQ(s.LauncherProxyWhiteListIP, "123.123.123.123");
    EXPECT_STREQ(s.FTPLogin, "abcdefghijklmnopqrs");
}

TEST(SettingsTest, MenuReloadsReadOnlyTheirOwnKeys)
{
    TempDir dir;
    std::string file = dir.Write("Tavish.ini", "[Config]\nTCP_PORT=1000\nMaxConnectionsPerIP=2\nMaxPacketsPerSecond=9\n"
                                               "[AutoUpdate]\nVersion=2.0.0\nFTPPasswd=longpassword\n");
    TvSettings s;
    TvReadSettings(s, file.c_str());
    dir.Write("Tavish.ini", "[Config]\nTCP_PORT=2000\nMaxConnectionsPerIP=3\nMaxPacketsPerSecond=10\n"
                            "[AutoUpdate]\nVersion=3.0.0\nFTPPasswd=pw\n");
    TvReadAutoUpdateSettings(s, file.c_str());
    EXPECT_STREQ(s.Version, "3.0.0");
    EXPECT_EQ(s.MaxConnectionsPerIP, 2);
    TvReadAntiFloodSettings(s, file.c_str());
    EXPECT_EQ(s.MaxConnectionsPerIP, 3);
    EXPECT_EQ(s.MaxPacketsPerSecond, 10);
    EXPECT_EQ(s.TcpPort, 1000);
    // No bytes of the longer old password stay behind the new one: the buffer goes to clients whole.
    EXPECT_EQ(std::string(s.FTPPasswd, sizeof s.FTPPasswd), std::string("pw") + std::string(18, '\0'));
}

}
