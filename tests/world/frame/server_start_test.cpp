// The world server's start-up: the data folder, the order of the start-up steps on the sample data, the
// service links with fakes, the client port on the second log-in only, and the shutdown with the engine and
// the game timers running.
#include "common/map_server_table.h"
#include "platform/main_loop.h"
#include "sample_data_fixture.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/dragon_event.h"
#include "world/base/client_engine.h"
#include "world/app/main_window.h"
#include "world/base/packet_cipher.h"
#include "world/base/random.h"
#include "world/quests/quest_script_binding.h"
#include "world/app/server_init.h"
#include "world/objects/status_beacon.h"
#include "world/app/valdor_main.h"
#include "world/app/vyr_timer.h"
#include "world/base/world_lock.h"
#include "world/items/period_item.h"
#include "world/data/object_table.h"

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace
{
// Counts the calls of the outside reaches of the start-up; each answers as set.
struct FakeLinks
{
    bool pellamUp = true;
    bool kestrinUp = true;
    bool quorinUp = true;
    int pellamCalls = 0;
    int kestrinCalls = 0;
    int quorinCalls = 0;
    int engineStarts = 0;
    int timerStarts = 0;

    ServerStartHooks Hooks(bool realEngine = false)
    {
        ServerStartHooks hooks;
        hooks.connectPellam = [this](const char*) { return ++pellamCalls, pellamUp; };
        hooks.connectKestrin = [this](const char*) { return ++kestrinCalls, kestrinUp; };
        hooks.connectQuorin = [this](const char*) { return ++quorinCalls, quorinUp; };
        if (!realEngine)
        {
            hooks.startEngine = [this](uint16_t) { return ++engineStarts, true; };
            hooks.startGameTimers = [this] { ++timerStarts; };
        }
        return hooks;
    }
};

class ServerLinksTest : public SampleDataFixture
{
protected:
    void SetUp() override
    {
        SampleDataFixture::SetUp();
        PellamAuthenticated = 0;
        KestrinAuthenticated = 0;
        AuthenticatedServiceCount = 0;
        ClientPortOpen = 0;
        SetServerStartHooks(links_.Hooks());
        SetMainWindow(&loop_);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        SetServerStartHooks({});
        PellamAuthenticated = 0;
        KestrinAuthenticated = 0;
        AuthenticatedServiceCount = 0;
        ClientPortOpen = 0;
        SampleDataFixture::TearDown();
    }

    FakeLinks links_;
    MainLoop loop_;
};

void ReplaceInFile(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const size_t at = content.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    content.replace(at, from.size(), to);
    std::ofstream(file) << content;
}
} // namespace

TEST_F(SampleDataFixture, DataFolderIsTheServersOwnOnlyWhenItHoldsCommonServerCfg)
{
    struct Case
    {
        const char* name;
        bool numberedFolder;
        bool commonServerCfg;
        const char* folder;
    };
    const Case cases[] = {
        {"Data-7 with CommonServer.cfg", true, true, "..\\Data-7\\"},
        {"Data-7 without CommonServer.cfg", true, false, "..\\Data\\"},
        {"no Data-7", false, false, "..\\Data\\"},
    };
    ReplaceInFile(Root() / "Valdor" / "Valdor.ini", "ServerCode = 0", "ServerCode = 7");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Root() / "Data-7");
        if (c.numberedFolder)
        {
            std::filesystem::create_directories(Root() / "Data-7" / "Other");
            std::filesystem::copy(Root() / "Data" / "Other" / "CheckSum.dat", Root() / "Data-7" / "Other");
        }
        if (c.commonServerCfg)
            Write("Data-7/CommonServer.cfg", "[ValdorInfo]\n");
        log_->Clear();
        gConfigread.LoadServerInfo(true);
        gConfigread.ChooseDataFolder();
        EXPECT_EQ(gConfigread.DataFolder(), c.folder);
        // Every data path follows the chosen folder.
        for (const LoadStep& step : LoadServerDataSteps())
        {
            if (std::string(step.name) == "LoadCheckSumTable")
                step.run();
        }
        EXPECT_TRUE(Logged(std::string(c.folder) + "\\Other\\CheckSum.dat file loaded"));
    }
}

TEST_F(SampleDataFixture, ServerInitRunsEveryStepInOrderOnTheSampleData)
{
    std::vector<std::string> trace;
    SetLoadStepTrace(&trace);
    ServerInit();
    SetLoadStepTrace(nullptr);

    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});

    // The start-up's own steps, in the order of the start-up; the loaders of the full load run inside
    // "LoadServerData" and are not listed here.
    const std::vector<std::string> expected = {
        "Quest script state",
        "srand",
        "CConfigread::LoadServerInfo (first load)",
        "TLog::Init",
        "LoadRandomSettings",
        "CConfigread::ChooseDataFolder",
        "CNamedLogFile topic logs",
        "LanguageSystem::Load",
        "gObjAllocateTable",
        "CMonsterSetBase spawn table",
        "PartyClass::AllocPartyArray",
        "CDragonEvent and CAttackEvent",
        "YxUdp::CreateSocket",
        "CSendNPCInfo::LoadScript",
        "CMapServerManager::LoadData",
        "LoadServerData",
        "StatusBeaconThread",
        "CCastleSiege",
        "CreateBattleSoccerGround",
        "CMonsterAttr, CMonsterSetBase, CEventMonSetBase, CMonsterItemMng",
        "LoadMapList",
        "CShopMng::LoadShopList",
        "PlaceMonstersAndStartEvents",
        "CLastManStanding::AddRegistrationNpc",
        "Boss creation",
        "Per-user tables",
        "QuestExpLuaBind::Register",
        "Quest scripts",
        "Quest items",
        "Experience tables",
    };
    std::set<std::string> own(expected.begin(), expected.end());
    std::vector<std::string> ran;
    for (const std::string& name : trace)
    {
        if (own.count(name) != 0)
            ran.push_back(name);
    }
    EXPECT_EQ(ran, expected);

    // The full load ran inside its step, the event data load inside it.
    const auto load = std::find(trace.begin(), trace.end(), "LoadServerData");
    const auto events = std::find(trace.begin(), trace.end(), "LoadEventData");
    const auto beacon = std::find(trace.begin(), trace.end(), "StatusBeaconThread");
    EXPECT_TRUE(load < events && events < beacon);

    EXPECT_EQ(gConfigread.DataFolder(), "..\\Data\\");
    EXPECT_TRUE(gObjTableAllocated());
    // Every player slot has its record of time-limited items.
    EXPECT_NE(gPeriodItemEx.GetRecord(gConfigread.PlayerCount - 1), nullptr);
    EXPECT_EQ(gPeriodItemEx.GetRecord(gConfigread.PlayerCount), nullptr);
    EXPECT_TRUE(DragonEvent && AttackEvent);
    EXPECT_TRUE(gUdpSoc.HasSocket());
    EXPECT_EQ(ClientPortOpen.load(), 0);
    for (const char* topic : {"GM_LOG", "TRADE_LOG", "MESSAGE_LOG", "ANTI_HACK", "BOT_SHOP_LOG", "SERIAL_CHECK_LOG"})
        EXPECT_TRUE(std::filesystem::is_directory(Root() / "Valdor" / "Log" / topic)) << topic;
    EXPECT_TRUE(Logged("Loading All Config successfull..!!"));
    EXPECT_TRUE(Logged("\\Other\\CheckSum.dat file loaded"));
    // The quest state is made by the start-up, not while the globals were built: its script globals hold the
    // settings as they stood before any file was read.
    lua_State* quest = gQuestLuaHost.GetLua();
    ASSERT_NE(quest, nullptr);
    lua_getglobal(quest, "DevilSquareEvent");
    EXPECT_EQ(lua_tonumber(quest, -1), 0);
    lua_pop(quest, 1);

    ServerStopThreads();
    ServerShutdown();
    EXPECT_FALSE(gObjTableAllocated());
    EXPECT_FALSE(DragonEvent || AttackEvent);
}

namespace
{
void RunInitStep(const std::string& name)
{
    for (const ServerInitStep& step : ServerInitSteps())
    {
        if (name == step.name)
        {
            ASSERT_TRUE(step.run()) << name;
        }
    }
}
} // namespace

TEST_F(SampleDataFixture, TheServerLogMakesItsFolderOnlyWhenItWritesFiles)
{
    struct Case
    {
        const char* logCreate;
        bool folder;
    };
    const Case cases[] = {{"0", false}, {"1", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logCreate);
        std::filesystem::remove_all(Root() / "Valdor" / "Log");
        ReplaceInFile(Root() / "Valdor" / "Valdor.ini", "LogCreate = ", std::string("LogCreate = ") + c.logCreate + "\n;");
        RunInitStep("CConfigread::LoadServerInfo (first load)");
        RunInitStep("TLog::Init");
        EXPECT_EQ(std::filesystem::exists(Root() / "Valdor" / "Log"), c.folder);
        StopServerLogFile();
    }
}

TEST_F(SampleDataFixture, TheStartUpSeedsTheSharedSequenceFromValdorIni)
{
    ReplaceInFile(Root() / "Valdor" / "Valdor.ini", ";RandomSeed =", "RandomSeed = 4357");
    RunInitStep("LoadRandomSettings");
    std::vector<uint32_t> started;
    for (int i = 0; i < 4; ++i)
        started.push_back(LargeRandomNext());
    LargeRandomSeed(4357);
    std::vector<uint32_t> seeded;
    for (int i = 0; i < 4; ++i)
        seeded.push_back(LargeRandomNext());
    EXPECT_EQ(started, seeded);
    EXPECT_TRUE(Logged("RandomSeed 4357"));
}

TEST_F(SampleDataFixture, TheFullDataLoadTakesTheCipherKeyAndXorTableOfValdorIni)
{
    const std::string key(64, 'a');
    const std::string table = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    ReplaceInFile(Root() / "Valdor" / "Valdor.ini", ";PacketCipherKey =", "PacketCipherKey = " + key);
    ReplaceInFile(Root() / "Valdor" / "Valdor.ini", ";FrameXorTable =", "FrameXorTable = " + table);
    for (const LoadStep& step : LoadServerDataSteps())
        if (std::string(step.name) == "CConfigread::LoadServerInfo")
            step.run();
    for (size_t i = 0; i < FrameXorTable.size(); ++i)
        EXPECT_EQ(FrameXorTable[i], i) << i;
    CPacketEncrypt client;
    client.SetKey(*ParseHex32(key));
    const uint8_t plain[5] = {0x05, 0xF1, 0x02, 0x00, 0x07};
    uint8_t cipher[32] = {};
    uint8_t back[32] = {};
    const int n = client.Encrypt(cipher, plain, sizeof(plain));
    EXPECT_EQ(g_PacketEncrypt.Decrypt(back, cipher, n), 5) << "the server deciphers what a client of that key sends";
    EXPECT_EQ(std::memcmp(back, plain, sizeof(plain)), 0);
    // Back to the built-in values for the tests that follow.
    SetClientCipherSettings(kDefaultPacketCipherKey, kDefaultFrameXorTable);
}

TEST_F(ServerLinksTest, ConnectServicesStopsAtTheFirstLinkThatFails)
{
    struct Case
    {
        const char* name;
        bool pellam, kestrin, quorin;
        int32_t pellamAuthenticated, kestrinAuthenticated;
        bool result;
        int pellamCalls, kestrinCalls, quorinCalls;
        const char* box;
    };
    const Case cases[] = {
        {"login service down: storage links not tried", false, true, true, 0, 0, false, 1, 0, 0,
         "[error] Pellam Connect fail"},
        {"storage service down", true, false, true, 0, 0, false, 1, 1, 0, "[error] Kestrin connect fail"},
        {"extended storage down", true, true, false, 0, 0, false, 1, 1, 1, "[error] Kestrin connect fail"},
        {"all up", true, true, true, 0, 0, true, 1, 1, 1, nullptr},
        {"login already accepted", false, true, true, 1, 0, true, 0, 1, 1, nullptr},
        {"storage already accepted", true, false, false, 0, 1, true, 1, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        links_ = FakeLinks{c.pellam, c.kestrin, c.quorin};
        SetServerStartHooks(links_.Hooks());
        PellamAuthenticated = c.pellamAuthenticated;
        KestrinAuthenticated = c.kestrinAuthenticated;
        log_->Clear();
        EXPECT_EQ(ConnectServices(), c.result);
        EXPECT_EQ(links_.pellamCalls, c.pellamCalls);
        EXPECT_EQ(links_.kestrinCalls, c.kestrinCalls);
        EXPECT_EQ(links_.quorinCalls, c.quorinCalls);
        if (c.box != nullptr)
            EXPECT_TRUE(Logged(c.box));
        else
            EXPECT_FALSE(Logged("[error]"));
    }
}

TEST_F(ServerLinksTest, UnreachableServicesAreRetriedOnTheReconnectTimer)
{
    links_ = FakeLinks{false, false, false};
    SetServerStartHooks(links_.Hooks());
    ConnectServicesAtStartUp(loop_);
    EXPECT_TRUE(Logged("the links are tried again every 10 seconds"));
    EXPECT_EQ(links_.kestrinCalls, 0);

    // Each tick tries every link, whatever the others did.
    MainWndProc(loop_, WM_TIMER, WINDOW_TIMER_RECONNECT, 0);
    MainWndProc(loop_, WM_TIMER, WINDOW_TIMER_RECONNECT, 0);
    EXPECT_EQ(links_.pellamCalls, 3);
    EXPECT_EQ(links_.kestrinCalls, 2);
    EXPECT_EQ(links_.quorinCalls, 2);
}

TEST_F(ServerLinksTest, ClientPortOpensOnTheSecondLogInAndOnlyOnce)
{
    struct Step
    {
        int32_t count;
        int engineStarts;
    };
    // One service, both, a reconnect of one of them, a second reconnect.
    const Step steps[] = {{1, 0}, {2, 1}, {3, 1}, {4, 1}};
    gConfigread.LoadServerInfo(true);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.count);
        AuthenticatedServiceCount = s.count;
        MainWndProc(loop_, WM_SERVICE_LOGIN, 0, 0);
        EXPECT_EQ(links_.engineStarts, s.engineStarts);
        EXPECT_EQ(links_.timerStarts, s.engineStarts);
        EXPECT_EQ(ClientPortOpen.load(), s.engineStarts);
    }
    EXPECT_EQ(Count("Valdor create PORT [ 55901 ]"), 1u);
    EXPECT_EQ(Count("Server version: 1.0.0.0"), 1u);
}

TEST_F(ServerLinksTest, ShutdownStopsTheEngineAndTheGameTimersBeforeTheTablesGo)
{
    ReplaceInFile(Root() / "Valdor" / "Valdor.ini", "ValdorPort = 55901", "ValdorPort = 0");
    SetServerStartHooks(links_.Hooks(true));
    AuthenticatedServiceCount = 2;
    uint16_t portWhileRunning = 0;
    size_t timersWhileRunning = 0;
    bool lockedDuringCommand = false;
    loop_.PostMessage(WM_SERVICE_LOGIN);
    loop_.Post([&] {
        portWhileRunning = IocpServerPort();
        timersWhileRunning = gVyrTimer.QueueA().Registrations().size();
    });
    // Window messages and menu commands run under the world lock: another thread cannot take it meanwhile.
    loop_.Post([&] {
        std::thread other([&] {
            const bool got = WorldLock().TryLock();
            if (got)
                WorldLock().Unlock();
            lockedDuringCommand = !got;
        });
        other.join();
        loop_.DestroyWindow();
    });

    EXPECT_EQ(ValdorWinMain(loop_), 0);
    SetSettingsExitHandler(ReloadAwareExitHandler([this](int code) { exitCode_ = code; }));
    g_MapServerManager.SetFatalExitHandler({});
    gVyrTimer.StopFlag = 0;

    EXPECT_NE(portWhileRunning, 0);
    EXPECT_TRUE(lockedDuringCommand);
    EXPECT_GT(timersWhileRunning, 0u);
    EXPECT_EQ(IocpServerPort(), 0);
    EXPECT_FALSE(gObjTableAllocated());
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(exitCode_.has_value());
}
