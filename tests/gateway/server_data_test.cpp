#include "gateway/server_data.h"

#include "platform/ticks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string ServerXml(int first, int count, const std::string& ip = "10.0.0.1")
{
    std::string xml = "<ServerList>\n";
    for (int i = first; i < first + count; ++i)
        xml += "<Server Code=\"" + std::to_string(i) + "\" Name=\"S" + std::to_string(i) + "\" IP=\"" + ip +
               "\" Port=\"" + std::to_string(55900 + i) + "\" Visible=\"1\" />\n";
    return xml + "</ServerList>\n";
}

ServerStatusPacket Status(uint16_t code, uint8_t load, uint8_t flags = 0, uint16_t users = 0, uint16_t max = 0)
{
    ServerStatusPacket p{};
    p.h.set(SERVER_STATUS_HEADCODE, sizeof p);
    p.ServerCode = code;
    p.LoadPercent = load;
    p.Flags = flags;
    p.UserCount = users;
    p.MaxUserCount = max;
    return p;
}

class ServerDataTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::SetTickCountForTest(50000); }
    void TearDown() override { platform::SetTickCountForTest(std::nullopt); }

    TempDir dir_;
    CServerData data_;
};

TEST_F(ServerDataTest, LoadsAtMostAHundredServersAndCutsLongTexts)
{
    std::string xml = ServerXml(0, 101);
    xml.insert(xml.find("Name=\"S0\""), "Name=\"" + std::string(80, 'n') + "\" ");
    xml.erase(xml.find("Name=\"S0\""), 10);
    xml.replace(xml.find("IP=\"10.0.0.1\""), 13, "IP=\"100.100.100.100.100\"");
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", xml).c_str()));
    CServerData::Table t = data_.Snapshot();
    EXPECT_EQ(t[99].Code, 99);
    EXPECT_EQ(std::string(t[0].Name), std::string(49, 'n'));
    EXPECT_STREQ(t[0].IP, "100.100.100.100");
    EXPECT_EQ(t[0].Port, 55900);
    EXPECT_EQ(t[0].Visible, 1);
}

TEST_F(ServerDataTest, MissingAttributesReadZeroAndAnyVisibleValueIsOne)
{
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml",
                                      "<ServerList><Server Name=\"x\"/><Server Code=\"4\" Visible=\"7\"/></ServerList>")
                               .c_str()));
    CServerData::Table t = data_.Snapshot();
    EXPECT_EQ(t[0].Code, 0);
    EXPECT_EQ(t[0].Port, 0);
    EXPECT_EQ(t[0].Visible, 0);
    EXPECT_STREQ(t[0].IP, "");
    EXPECT_EQ(t[1].Visible, 1);
}

TEST_F(ServerDataTest, AReloadWithFewerServersKeepsTheOldTailAndABrokenFileKeepsAll)
{
    std::string file = dir_.Write("ServerList.xml", ServerXml(0, 3));
    ASSERT_TRUE(data_.Load(file.c_str()));
    data_.ApplyStatus(Status(0, 50), "10.0.0.1");
    dir_.Write("ServerList.xml", ServerXml(10, 1));
    ASSERT_TRUE(data_.Load(file.c_str()));
    CServerData::Table t = data_.Snapshot();
    EXPECT_EQ(t[0].Code, 10);
    EXPECT_EQ(t[0].StatusTime, 0u); // a reloaded entry starts without status
    EXPECT_EQ(t[1].Code, 1);
    EXPECT_EQ(t[2].Code, 2);
    dir_.Write("ServerList.xml", "<ServerList><Server Code=\"5\"");
    EXPECT_FALSE(data_.Load(file.c_str()));
    EXPECT_EQ(data_.Snapshot()[0].Code, 10);
}

TEST_F(ServerDataTest, StatusIsBelievedOnlyFromTheListedAddress)
{
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", ServerXml(1, 2, "10.0.0.1")).c_str()));
    struct Case
    {
        const char* sender;
        uint16_t code;
        TvStatusResult result;
    };
    const Case cases[] = {
        {"10.0.0.1", 1, TvStatusResult::Applied},
        {"127.0.0.1", 2, TvStatusResult::SenderRefused}, // the gateway's own host speaks for no server
        {"10.0.0.66", 1, TvStatusResult::SenderRefused}, // forged
        {"10.0.0.1", 3, TvStatusResult::UnknownCode},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data_.ApplyStatus(Status(c.code, 9), c.sender), c.result) << c.sender << " " << c.code;
    EXPECT_EQ(data_.CountAlive(), 1);
}

TEST_F(ServerDataTest, OnlyListedEntriesTakeADatagramAndCount)
{
    // One server of code 0; the 99 entries after it were never loaded, and hold code 0 and no address too.
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", ServerXml(0, 1, "10.0.0.1")).c_str()));
    EXPECT_EQ(data_.ApplyStatus(Status(0, 9), "10.0.0.1"), TvStatusResult::Applied);
    EXPECT_EQ(data_.ApplyStatus(Status(0, 9), ""), TvStatusResult::SenderRefused);
    EXPECT_EQ(data_.CountAlive(), 1);
    CServerData::Table t = data_.Snapshot();
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_EQ(t[i].StatusTime, 0u) << i;
    // An empty list: code 0 is no server.
    CServerData empty;
    ASSERT_TRUE(empty.Load(dir_.Write("Empty.xml", "<ServerList/>").c_str()));
    EXPECT_EQ(empty.ApplyStatus(Status(0, 9), ""), TvStatusResult::UnknownCode);
    EXPECT_EQ(empty.CountAlive(), 0);
    TvServerEntry e{};
    EXPECT_FALSE(empty.FindByCode(0, e));
}

TEST_F(ServerDataTest, AStatusUpdatesEveryEntryOfItsCode)
{
    std::string xml = "<ServerList><Server Code=\"7\" IP=\"1.1.1.1\"/><Server Code=\"8\" IP=\"1.1.1.1\"/>"
                      "<Server Code=\"7\" IP=\"2.2.2.2\"/><Server Code=\"40000\" IP=\"1.1.1.1\"/></ServerList>";
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", xml).c_str()));
    EXPECT_EQ(data_.ApplyStatus(Status(7, 60, 1, 30, 50), "2.2.2.2"), TvStatusResult::Applied);
    CServerData::Table t = data_.Snapshot();
    for (size_t i : {0u, 2u})
    {
        EXPECT_EQ(t[i].LoadPercent, 60);
        EXPECT_EQ(t[i].Flags, 1);
        EXPECT_EQ(t[i].UserCount, 30);
        EXPECT_EQ(t[i].MaxUserCount, 50);
        EXPECT_EQ(t[i].StatusTime, 50000u);
    }
    EXPECT_EQ(t[1].StatusTime, 0u);
    // The code travels signed: 40000 never matches.
    EXPECT_EQ(data_.ApplyStatus(Status(40000, 1), "1.1.1.1"), TvStatusResult::UnknownCode);
}

TEST_F(ServerDataTest, TheSweepForgetsServersSilentForFiveSeconds)
{
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", ServerXml(1, 1)).c_str()));
    data_.ApplyStatus(Status(1, 70, 1, 35, 50), "10.0.0.1");
    platform::SetTickCountForTest(54999);
    data_.CheckSilentServers();
    EXPECT_EQ(data_.CountAlive(), 1);
    platform::SetTickCountForTest(55000);
    data_.CheckSilentServers();
    TvServerEntry e{};
    ASSERT_TRUE(data_.FindByCode(1, e));
    EXPECT_EQ(e.StatusTime, 0u);
    EXPECT_EQ(e.LoadPercent, 0);
    EXPECT_EQ(e.UserCount, 0);
    EXPECT_EQ(e.MaxUserCount, 0);
    EXPECT_EQ(e.Flags, 1); // the flags stay
}

TEST_F(ServerDataTest, TheSweepMeasuresAcrossTheTickWrap)
{
    ASSERT_TRUE(data_.Load(dir_.Write("ServerList.xml", ServerXml(1, 1)).c_str()));
    platform::SetTickCountForTest(0xFFFFFF00ull);
    data_.ApplyStatus(Status(1, 70), "10.0.0.1");
    platform::SetTickCountForTest(0x100000000ull + 1000);
    data_.CheckSilentServers();
    EXPECT_EQ(data_.CountAlive(), 1);
    platform::SetTickCountForTest(0x100000000ull + 5000);
    data_.CheckSilentServers();
    EXPECT_EQ(data_.CountAlive(), 0);
}
}
