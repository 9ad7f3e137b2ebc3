#include "storage/core/allowed_ip_list.h"
#include "storage_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

TEST(KsAllowedIpList, LoadsTheAddressesOfTheFile)
{
    TempDir dir;
    LogCapture log;
    std::string body = "<AllowedIPList>\n";
    for (int i = 1; i <= 27; ++i)
        body += "  <IP Address=\"10.0.0." + std::to_string(i) + "\" />\n";
    body += "</AllowedIPList>\n";
    std::string file = dir.Write("AllowedIPList.ini", body);
    KsAllowedIpList list;
    ASSERT_TRUE(list.Load(file.c_str()));
    EXPECT_TRUE(log.Has(file + " File Loaded successfuly"));
    // The table holds 25; the rest is named in the log and not admitted.
    EXPECT_EQ(list.Addresses().size(), 25u);
    EXPECT_TRUE(log.Has("only the first 25 addresses are kept, 2 more are ignored"));
    EXPECT_TRUE(list.IsAllowed("10.0.0.25"));
    EXPECT_FALSE(list.IsAllowed("10.0.0.26"));
    EXPECT_FALSE(list.IsAllowed("127.0.0.1")) << "loopback is admitted only by an empty list";
}

TEST(KsAllowedIpList, AnUnreadableFileLeavesLoopbackOnly)
{
    TempDir dir;
    LogCapture log;
    KsAllowedIpList list;
    list.Set({"10.0.0.1"});
    std::string file = dir.Write("AllowedIPList.ini", "<AllowedIPList><IP Address=");
    EXPECT_FALSE(list.Load(file.c_str()));
    EXPECT_TRUE(log.Has("LoadAllowedIpList() error - file load error ("));
    EXPECT_TRUE(list.Addresses().empty());
    EXPECT_TRUE(list.IsAllowed("127.0.0.1"));
    EXPECT_FALSE(list.IsAllowed("10.0.0.1"));
    EXPECT_FALSE(list.Load(dir.File("missing.ini").c_str()));
}
