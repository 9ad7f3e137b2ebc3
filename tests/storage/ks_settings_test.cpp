#include "storage/core/ks_main_window.h"
#include "storage/core/ks_settings.h"
#include "storage_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(KsSettings, AMissingFileGivesTheDefaults)
{
    TempDir dir;
    unsetenv("KESTRIN_DB_USER");
    unsetenv("KESTRIN_DB_PASSWORD");
    KsSettings s;
    std::string missing = dir.File("Kestrin.ini");
    KsReadSettings(s, missing.c_str());
    KsReadSqlSettings(s, missing.c_str());
    EXPECT_EQ(s.MAX_SERVER.load(), 10);
    EXPECT_EQ(s.PellamPort.load(), 55970);
    EXPECT_EQ(s.KestrinPort.load(), 55960);
    EXPECT_EQ(s.ExKestrinPort.load(), 55906);
    EXPECT_EQ(s.MachineIDConnectionLimitPerGroup.load(), 3);
    EXPECT_EQ(s.LauncherProxyWhiteListIP, "127.0.0.1");
    EXPECT_EQ(s.MapServerInfoPath, "..\\Data\\MapServerInfo.ini");
    EXPECT_EQ(s.VyrOnlineDB, "VyrOnline");
    EXPECT_EQ(s.MeVyrOnlineDB, "VyrOnline");
    EXPECT_EQ(s.SQLServerName, "(local)");
    EXPECT_EQ(s.User, "sa");
    EXPECT_EQ(s.Pass, "quilbov");
}

TEST(KsSettings, TheEnvironmentOverridesTheDatabaseLogin)
{
    TempDir dir;
    std::string ini = dir.Write("Kestrin.ini", "[SQL]\nUser = sa\nPass = quilbov\nSQLPort = 6543\n"
                                               "[SETTINGS]\nKestrinOnlyMode = 1\nWanIP = 10.1.2.3\n"
                                               "LauncherProxyWhiteListIP = 10.4.4.4\n");
    KsSettings s;
    KsReadSqlSettings(s, ini.c_str());
    EXPECT_EQ(s.User, "sa");
    EXPECT_EQ(s.Pass, "quilbov");
    EXPECT_EQ(s.SQLPort.load(), 6543);
    setenv("KESTRIN_DB_USER", "kestrin", 1);
    setenv("KESTRIN_DB_PASSWORD", "from-env", 1);
    KsReadSqlSettings(s, ini.c_str());
    unsetenv("KESTRIN_DB_USER");
    unsetenv("KESTRIN_DB_PASSWORD");
    EXPECT_EQ(s.User, "kestrin");
    EXPECT_EQ(s.Pass, "from-env");

    KsReadSettings(s, ini.c_str());
    EXPECT_EQ(s.KestrinOnlyMode.load(), 1);
    EXPECT_EQ(s.WanIP, "10.1.2.3");
    EXPECT_EQ(s.LauncherProxyWhiteListIP, "10.4.4.4");
    EXPECT_EQ(KsWindowTitle(s), "[1.0.0] Kestrin [KS: 55960][MD5: 1][MainDB: VyrOnline][AccountDB: VyrOnline]"
                                "[EventsDB: VyrEvent][RankingDB: VyrRanking]");
}

TEST(KsSettings, TheConnectionLimitReloadsWithoutARestart)
{
    TempDir dir;
    std::string ini = dir.Write("Kestrin.ini", "[SETTINGS]\nMachineIDConnectionLimitPerGroup = 3\n");
    KsSettings s;
    KsReadSettings(s, ini.c_str());
    dir.Write("Kestrin.ini", "[SETTINGS]\nMachineIDConnectionLimitPerGroup = 5\n[GensSystem]\nGensReJoinDaysLimit = 2\n");
    KsReloadConnectionLimit(s, ini.c_str());
    KsReloadGensRejoinLimit(s, ini.c_str());
    EXPECT_EQ(s.MachineIDConnectionLimitPerGroup.load(), 5);
    EXPECT_EQ(s.GensReJoinDaysLimit.load(), 2);
}

TEST(KsResolveWanIP, DottedAddressesStayAndUnknownNamesKeepTheirText)
{
    LogCapture log;
    EXPECT_EQ(KsResolveWanIP("10.1.2.3"), "10.1.2.3");
    EXPECT_TRUE(log.Has("IP Address 10.1.2.3 valid, no resolving required"));
    EXPECT_EQ(KsResolveWanIP("localhost"), "127.0.0.1");
    EXPECT_TRUE(log.Has("IP Address localhost invalid, attempted to resolve hostname to 127.0.0.1"));
    EXPECT_EQ(KsResolveWanIP("no-such-host.invalid"), "no-such-host.invalid");
    EXPECT_TRUE(log.Has("IP Address no-such-host.invalid invalid, please configure WanIP in Kestrin.ini"));
}
