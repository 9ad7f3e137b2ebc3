#include "common/map_server_table.h"
#include "platform/console.h"
#include "platform/crt_random.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
// The world side as the tests see it: this server's code and one playing user per index.
int16_t g_ownCode = 0;
int g_playingMap[8] = {};
bool g_playing[8] = {};

int16_t OwnCode()
{
    return g_ownCode;
}

bool PlayingUserMap(int index, int& map)
{
    if (index < 0 || index >= 8 || !g_playing[index])
        return false;
    map = g_playingMap[index];
    return true;
}

const MapServerWorldHooks kWorldHooks{&OwnCode, &PlayingUserMap};

std::string ServerList(const std::string& servers)
{
    return "<ServerList>" + servers + "</ServerList>";
}

std::string Server(int code, int group, int init, const char* ip = "127.0.0.1", int port = 55901)
{
    return "<Server Code=\"" + std::to_string(code) + "\" Group=\"" + std::to_string(group) + "\" Initiation=\"" +
           std::to_string(init) + "\" IP=\"" + ip + "\" Port=\"" + std::to_string(port) + "\"/>";
}

std::string Rule(int code, int moveAble, int map, int dest)
{
    return "<Server Code=\"" + std::to_string(code) + "\" MoveAble=\"" + std::to_string(moveAble) + "\" MapNumber=\"" +
           std::to_string(map) + "\" DestServerCode=\"" + std::to_string(dest) + "\"/>";
}

struct MapServerTableTest : ::testing::Test
{
    TempDir dir;
    std::vector<std::string> lines;
    std::mutex m;
    std::vector<int> exits;

    void SetUp() override
    {
        g_ownCode = 0;
        for (int i = 0; i < 8; ++i)
        {
            g_playing[i] = true;
            g_playingMap[i] = 0;
        }
        platform::SetConsoleSink(
            [this](COLORREF, std::string_view text)
            {
                std::lock_guard lock(m);
                lines.emplace_back(text);
            });
    }
    void TearDown() override { platform::SetConsoleSink(nullptr); }

    std::unique_ptr<CMapServerManager> Load(const std::string& body, const MapServerWorldHooks* hooks = &kWorldHooks)
    {
        auto table = std::make_unique<CMapServerManager>(hooks);
        table->SetFatalExitHandler([this](int code) { exits.push_back(code); });
        std::string path = dir.Write("MapServerInfo.xml", "<MapServer>" + body + "</MapServer>");
        table->LoadData(path.c_str());
        return table;
    }

    bool Logged(const std::string& text)
    {
        std::lock_guard lock(m);
        for (const std::string& line : lines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};
} // namespace

// Own server 0 sends players of map 3 elsewhere by each rule kind; servers 5 and 7 host map 3.
TEST_F(MapServerTableTest, EachRuleKindPicksItsServer)
{
    struct Case
    {
        const char* name;
        int ownInit;
        std::string ownRule;
        int16_t preferred;
        std::set<int16_t> answers;
    };
    const std::vector<Case> cases = {
        {"hosted here", 1, "", -1, {0}},
        {"highest host", -1, "", -1, {7}},
        {"highest host, preferred host", -1, "", 5, {5}},
        {"highest host, preferred not hosting", -1, "", 9, {7}},
        {"random host", 0, "", -1, {5, 7}},
        {"random host, preferred host", 0, "", 7, {7}},
        {"given server", 1, Rule(0, 0, 3, 5), -1, {5}},
        {"given server not hosting falls to highest", 1, Rule(0, 0, 3, 9), 5, {7}},
        {"given server not listed falls to highest", 1, Rule(0, 0, 3, 40), -1, {7}},
        {"rule makes the map hosted again", -1, Rule(0, 1, 3, 0), -1, {0}},
        {"rule sends to the highest host", 1, Rule(0, 0, 3, -2), -1, {7}},
        {"rule sends to a random host", 1, Rule(0, 0, 3, -1), -1, {5, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto table = Load(ServerList(Server(0, 0, c.ownInit) + Server(5, 0, 0) + Server(7, 0, 0) + Server(9, 0, 0)) +
                          "<ServerMapping>" + Rule(5, 1, 3, 0) + Rule(7, 1, 3, 0) + c.ownRule + "</ServerMapping>");
        ASSERT_NE(table->OwnRecord(), nullptr);
        std::set<int16_t> seen;
        platform::srand(1);
        for (int i = 0; i < 64; ++i)
            seen.insert(table->CheckMoveMapSvr(1, 3, c.preferred));
        EXPECT_EQ(seen, c.answers);
    }
}

TEST_F(MapServerTableTest, HighestHostWithoutAnyHostIsThisServer)
{
    auto table = Load(ServerList(Server(0, 0, -1) + Server(5, 0, 0)));
    EXPECT_EQ(table->CheckMoveMapSvr(1, 3, -1), 0);
    EXPECT_EQ(table->IsMapServedHere(3), 0);
}

TEST_F(MapServerTableTest, EventMapsAreRoutedByTheColumnOfMap79)
{
    // Server 0 hosts everything but map 79, which goes to 5.
    auto table = Load(ServerList(Server(0, 0, 1) + Server(5, 0, 1)) + "<ServerMapping>" + Rule(0, 0, 79, 5) +
                      "</ServerMapping>");
    g_playingMap[1] = 46;
    EXPECT_EQ(table->CheckMoveMapSvr(1, 2, -1), 5);
    g_playingMap[1] = 98;
    EXPECT_EQ(table->CheckMoveMapSvr(1, 2, -1), 5);
    g_playingMap[1] = 51;
    EXPECT_EQ(table->CheckMoveMapSvr(1, 2, -1), 0);
}

TEST_F(MapServerTableTest, RequestsOutsideTheRulesGetThisServer)
{
    g_ownCode = 5;
    auto table = Load(ServerList(Server(5, 0, 0) + Server(7, 0, 1)));
    EXPECT_EQ(table->CheckMoveMapSvr(1, 3, -1), 7);
    g_playing[1] = false;
    EXPECT_EQ(table->CheckMoveMapSvr(1, 3, -1), 5) << "not a playing user";
    EXPECT_EQ(table->CheckMoveMapSvr(2, 117, -1), 5) << "map past the table";
    EXPECT_EQ(table->CheckMoveMapSvr(2, -1, -1), 5) << "negative map";
    EXPECT_EQ(table->IsMapServedHere(117), 0);
    EXPECT_EQ(table->IsMapServedHere(-1), 0);
}

TEST_F(MapServerTableTest, WithoutAnOwnRecordTheTableSaysSoAndKeepsPlayersHere)
{
    g_ownCode = 3;
    auto table = Load(ServerList(Server(5, 2, 1)));
    EXPECT_TRUE(Logged("This ValdorCode (3) doesn't Exist at file"));
    EXPECT_EQ(table->OwnRecord(), nullptr);
    EXPECT_EQ(table->GetMapSvrGroup(), -1);
    EXPECT_EQ(table->IsMapServedHere(0), 0);
    EXPECT_EQ(table->CheckMoveMapSvr(1, 0, -1), 3);
}

TEST_F(MapServerTableTest, StartValuesAndOwnGroup)
{
    g_ownCode = 4;
    auto table = Load(ServerList(Server(4, 12, -1, "10.1.2.3", 55919)) + "<ServerMapping>" + Rule(4, 1, 0, 0) +
                      "</ServerMapping>");
    const _MAPSVR_DATA* own = table->OwnRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_sMAP_MOVE[1], MAPSVR_HIGHEST_HOST);
    EXPECT_EQ(own->m_sMAP_MOVE[0], MAPSVR_HOSTED);
    EXPECT_STREQ(own->m_cIPADDR, "10.1.2.3");
    EXPECT_EQ(own->m_wPORT, 55919);
    EXPECT_EQ(table->GetMapSvrGroup(), 12);
    EXPECT_EQ(table->GroupCount(12), 1);
    EXPECT_EQ(table->IsMapServedHere(0), 1);
    EXPECT_EQ(table->IsMapServedHere(1), 0);
}

TEST_F(MapServerTableTest, VersionAndSerialOfTheClient)
{
    struct Case
    {
        const char* version;
        const char* expected;
    };
    const Case cases[] = {{"1.04.05", "104050"}, {"2.11.23", "211230"}, {"", "000000"}, {"1.4", "140000"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        auto table = Load(std::string("<ServerInfo Serial=\"AbCdEfGh12345678\" Version=\"") + c.version + "\"/>" +
                          ServerList(Server(0, 0, 1)));
        // A short part leaves the characters it does not reach as they were.
        EXPECT_STREQ(table->ClientVersion(), c.expected);
        EXPECT_STREQ(table->ClientSerial(), "AbCdEfGh12345678");
    }
}

TEST_F(MapServerTableTest, EachBadRowEndsTheLoadWithItsMessage)
{
    struct Case
    {
        std::string body;
        const char* worldText;
        const char* storageText;
    };
    const std::vector<Case> cases = {
        {ServerList(Server(-1, 0, 1)), "sSVR_CODE < 0 (SVR:-1) - 1", "sSVR_CODE < 0 (SVR: -1) - 1"},
        {ServerList(Server(2, 0, 2)), "iInitSetting Value:2 (SVR:2) - 1", "iInitSetting Value:2 (SVR: 2) - 1"},
        {ServerList(Server(2, 0, 1, "")), "No IpAddress (SVR:2)", "No IpAddress (SVR: 2)"},
        {ServerList(Server(2, 100, 1)), "Map Server Group Index (IDX:100)", "Map Server Group Index (IDX: 100)"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(-4, 1, 0, 0) + "</ServerMapping>",
         "sSVR_CODE < 0 (SVR:-4) - 2", "sSVR_CODE < 0 (SVR: -4) - 2"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(0, 0, 0, -3) + "</ServerMapping>",
         "sDEST_SVR_CODE < -1 (SVR:0, DEST_SVR:-3) - 2", "sDEST_SVR_CODE < -1 (SVR:0, DEST_SVR: -3) - 2"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(6, 1, 0, 0) + "</ServerMapping>",
         "sSVR_CODE wasn't registered (SVR:6)", "sSVR_CODE wasn't registered (SVR: 6)"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(0, 2, 0, 0) + "</ServerMapping>",
         "lpMapSvrData->m_sSVR_CODE != sSVR_CODE (SVR:0, OPT:2)",
         "lpMapSvrData->m_sSVR_CODE != sSVR_CODE (SVR: 0, OPT: 2)"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(0, 1, 117, 0) + "</ServerMapping>",
         "Map Number is out of bound (SVR:0, MAP:117)", "Map Number is out of bound (SVR: 0, MAP: 117)"},
        {ServerList(Server(0, 0, 1)) + "<ServerMapping>" + Rule(0, 1, -1, 0) + "</ServerMapping>",
         "Map Number is out of bound (SVR:0, MAP:-1)", "Map Number is out of bound (SVR: 0, MAP: -1)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.worldText);
        lines.clear();
        Load(c.body);
        EXPECT_TRUE(
            Logged(std::string("[MapServerMng] CMapServerManager::LoadData() - file load error : ") + c.worldText));
        lines.clear();
        Load(c.body, nullptr);
        EXPECT_TRUE(Logged(std::string("[MapServerMng] file load error - ") + c.storageText));
    }
    EXPECT_TRUE(exits.empty());
}

TEST_F(MapServerTableTest, AFailedLoadKeepsTheServersReadSoFar)
{
    auto table = Load(ServerList(Server(0, 1, 1) + Server(5, 1, 1) + Server(-2, 1, 1) + Server(8, 1, 1)), nullptr);
    EXPECT_EQ(table->GetServerGroup(5), 1);
    EXPECT_EQ(table->GetServerGroup(8), -1);
    EXPECT_EQ(table->GroupCount(1), 2);
}

TEST_F(MapServerTableTest, AFullGroupRefusesTheNextServer)
{
    std::string servers;
    for (int code = 0; code <= MAX_MAPSVR_PER_GROUP; ++code)
        servers += Server(code, 3, 1);
    auto table = Load(ServerList(servers));
    EXPECT_TRUE(Logged("No Space to Save SvrInfo (SVR:100)"));
    EXPECT_EQ(table->GroupCount(3), MAX_MAPSVR_PER_GROUP);
    EXPECT_EQ(table->GetServerGroup(100), -1);
}

TEST_F(MapServerTableTest, StorageSideAnswersGroupsAndLooksForNoOwnRecord)
{
    auto table = Load("<ServerInfo Serial=\"x\" Version=\"1.04.05\"/>" +
                          ServerList(Server(0, 0, 1) + Server(20, 1, 1) + Server(21, 1, 1)),
                      nullptr);
    EXPECT_FALSE(table->IsWorldSide());
    EXPECT_EQ(table->GetServerGroup(0), 0);
    EXPECT_EQ(table->GetServerGroup(21), 1);
    EXPECT_EQ(table->GetServerGroup(22), -1);
    EXPECT_EQ(table->OwnRecord(), nullptr);
    EXPECT_FALSE(Logged("doesn't Exist"));
    EXPECT_STREQ(table->ClientVersion(), "000000") << "the storage server reads no client version";
}

TEST_F(MapServerTableTest, ALaterServerWithTheSameCodeTakesTheCodeOver)
{
    auto table = Load(ServerList(Server(0, 0, 1) + Server(0, 4, 1)), nullptr);
    EXPECT_EQ(table->GetServerGroup(0), 4);
    EXPECT_EQ(table->GroupCount(0), 1);
}

TEST_F(MapServerTableTest, AReloadStartsFromAnEmptyTable)
{
    auto table = std::make_unique<CMapServerManager>(&kWorldHooks);
    std::string path =
        dir.Write("a.xml", "<MapServer>" + ServerList(Server(0, 0, 1) + Server(5, 0, 1)) + "</MapServer>");
    table->LoadData(path.c_str());
    path = dir.Write("a.xml", "<MapServer>" + ServerList(Server(0, 0, 1)) + "</MapServer>");
    table->LoadData(path.c_str());
    EXPECT_EQ(table->GetServerGroup(5), -1);
    EXPECT_EQ(table->GroupCount(0), 1);
}

TEST_F(MapServerTableTest, AnUnreadableFileEndsTheProcessAndAnEmptyPathDoesNothing)
{
    auto table = std::make_unique<CMapServerManager>(&kWorldHooks);
    table->SetFatalExitHandler([this](int code) { exits.push_back(code); });
    table->LoadData("");
    table->LoadData(nullptr);
    EXPECT_TRUE(exits.empty());
    const std::string missing = dir.File("missing.xml");
    table->LoadData(missing.c_str());
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_TRUE(Logged("File not found " + missing));
    dir.Write("broken.xml", "<MapServer><ServerList>");
    table->LoadData(dir.File("broken.xml").c_str());
    EXPECT_EQ(exits, (std::vector<int>{1, 1}));
}

// The shipped files: the world's copy and the storage server's copy list the same servers, and this
// server's code 0 hosts the sample maps.
TEST_F(MapServerTableTest, SampleFilesLoadAndAgree)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    const std::string data = std::string(source) + "/data/Data/";
    CMapServerManager world(&kWorldHooks);
    world.SetFatalExitHandler([this](int code) { exits.push_back(code); });
    world.LoadData((data + "MapServerInfo.xml").c_str());
    CMapServerManager storage(nullptr);
    storage.SetFatalExitHandler([this](int code) { exits.push_back(code); });
    storage.LoadData((data + "MapServerInfo.ini").c_str());
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(Logged("file load error"));
    ASSERT_NE(world.OwnRecord(), nullptr);
    for (int map = 0; map <= 3; ++map)
        EXPECT_EQ(world.IsMapServedHere(map), 1) << map;
    for (int16_t code = 0; code < 100; ++code)
        EXPECT_EQ(world.GetServerGroup(code), storage.GetServerGroup(code)) << code;
}
