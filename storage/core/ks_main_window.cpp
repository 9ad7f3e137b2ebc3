#include "storage/core/ks_main_window.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "common/named_log_file.h"
#include "platform/console.h"
#include "platform/format.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/item_serial.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/login_server_protocol.h"
#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"
#include "storage/services/ex_kestrin_protocol.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <atomic>
#include <memory>

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

struct MenuCommand
{
    const char* word;
    uint32_t id;
    const char* help;
};

const MenuCommand kMenu[] = {
    {"exit", IDM_KS_EXIT, "File > Exit: close at once"},
    {"sqlreset", IDM_KS_SQL_ERROR_RESET, "Options > SQLState Error Status Reset"},
    {"disconnect", IDM_KS_PELLAM_DISCONNECT, "Options > Pellam Disconnect: disconnect ACCOUNT"},
    {"hwidlimit", IDM_KS_CONNECTION_LIMIT_RELOAD, "Options > Global Connections Limit Reload"},
    {"gensranking", IDM_KS_GENS_REFRESH, "Gens > Refresh Ranking"},
    {"gensrejoin", IDM_KS_GENS_REJOIN_RELOAD, "Gens > Gens rejoin delay reload"},
    {"about", IDM_KS_ABOUT, "Help > About ..."},
};

std::unique_ptr<CNamedLogFile> gSqlLog;
constexpr int kSqlLogFlushMs = 1000; // the longest a statement's line waits in the buffer while statements run
uint32_t gLastGensRankingTick = 0;
// A listener could not take its port: the program ends with a failure code.
std::atomic<bool> gListenFailed{false};
constexpr int kExitListenFailed = 2;

bool PellamRuns()
{
    return gKsSettings.UsePellam == 1 && gKsSettings.KestrinOnlyMode == 0;
}

bool ExKestrinRuns()
{
    return gKsSettings.UseExKestrin == 1 && gKsSettings.KestrinOnlyMode == 0;
}

void OnCommand(MainLoop& loop, uint32_t id)
{
    switch (id)
    {
    case IDM_KS_EXIT:
        loop.DestroyWindow();
        break;
    case IDM_KS_SQL_ERROR_RESET:
        gServerInfoDisplayer.ClearSqlError();
        gLog.LogAddColor(kYellow, "Error Status Display cleared");
        loop.SetStatusText(KS_STATUS_ERROR, "");
        break;
    case IDM_KS_PELLAM_DISCONNECT:
        if (PellamRuns())
            KsDisconnectAccountDlgProc(loop.CommandArguments().empty() ? "" : loop.CommandArguments()[0]);
        else
            gLog.LogAddColor(LOG_RED, "Option available only with enabled Pellam");
        break;
    case IDM_KS_CONNECTION_LIMIT_RELOAD:
        KsReloadConnectionLimit(gKsSettings, KESTRIN_INI);
        gLog.LogAddColor(kYellow, "Current Global Connections Limit (HWiD) per ServerGroup: %d",
                         gKsSettings.MachineIDConnectionLimitPerGroup.load());
        break;
    case IDM_KS_GENS_REFRESH:
        if (ExKestrinRuns())
        {
            gExKestrinProtocol.Gens().MakeGensRankingInBackground(true, "System Administrator", false);
        }
        else
            gLog.LogAddColor(LOG_RED, "Option available only with ExKestrin enabled");
        break;
    case IDM_KS_GENS_REJOIN_RELOAD:
        KsReloadGensRejoinLimit(gKsSettings, KESTRIN_INI);
        gLog.LogAddColor(kYellow, "Gens rejoin day limit  reloaded");
        break;
    case IDM_KS_ABOUT:
        platform::MessageBox(platform::StringPrintf("%s version %s", KESTRIN_NAME, KESTRIN_VERSION), "About", MB_OK);
        break;
    default:
        break;
    }
}

void OnSecondTimer()
{
    if (ExKestrinRuns())
    {
        uint32_t period = static_cast<uint32_t>(gKsSettings.GensRankingUpdateTimeHour.load()) * 3600000u;
        uint32_t now = GetTickCount();
        if (now - gLastGensRankingTick >= period)
        {
            // The ranking reads the whole faction table: the window does not wait for it.
            gExKestrinProtocol.Gens().MakeGensRankingInBackground(false, "", true);
            gLastGensRankingTick = now;
        }
    }
    gLoginServerProtocol.CheckVipExpiry();
    if (ExKestrinRuns())
        gExKestrinProtocol.ExpirePendingLogins();
}

void LoadMapServerTable(const std::string& path)
{
    // Without the file every server group is -1; the storage services still run.
    if (!platform::FileExists(path))
    {
        gLog.LogAddColor(LOG_RED, "File not found %s", path.c_str());
        return;
    }
    g_MapServerManager.LoadData(path.c_str());
}

KsEngineSettings EngineSettings()
{
    KsEngineSettings engine;
    engine.kestrinOnlyMode = gKsSettings.KestrinOnlyMode == 1;
    engine.usePellam = gKsSettings.UsePellam == 1;
    engine.useKestrin = gKsSettings.UseKestrin == 1;
    engine.useExKestrin = gKsSettings.UseExKestrin == 1;
    engine.pellamPort = static_cast<uint16_t>(gKsSettings.PellamPort.load());
    engine.kestrinPort = static_cast<uint16_t>(gKsSettings.KestrinPort.load());
    engine.exKestrinPort = static_cast<uint16_t>(gKsSettings.ExKestrinPort.load());
    return engine;
}

void SetEngineHandlers(MainLoop& loop)
{
    gKsEngine.SetHandler(ST_PELLAM, [](int slot, uint8_t head, const uint8_t* frame, int size) {
        gLoginServerProtocol.ProtocolCore(slot, head, frame, size);
    });
    gKsEngine.SetHandler(
        ST_KESTRIN,
        [](int slot, uint8_t head, const uint8_t* frame, int size) {
            gKestrinProtocol.ProtocolCore(slot, head, frame, size);
        },
        &CKestrinProtocol::StoresWithoutAnswer);
    gKestrinProtocol.SetRegistrationListener([](int16_t code, const std::string& address) {
        gExKestrinProtocol.StorageServerRegistered(code, address);
    });
    gKsEngine.SetHandler(ST_EXKESTRIN, [](int slot, uint8_t head, const uint8_t* frame, int size) {
        gExKestrinProtocol.ProtocolCore(slot, head, frame, size);
    });
    gKsEngine.SetLoginSlotReleasedHandler([](int16_t code) { gLoginServerProtocol.ServerClosed(code); });
    // A port in use means another instance runs: close, and say so in the exit code.
    gKsEngine.SetFatalHandler([&loop] {
        gListenFailed.store(true);
        loop.DestroyWindow();
    });
}
}

uint64_t KsGetFileSize(const char* fileName)
{
    return fileName ? platform::FileSize(fileName) : 0;
}

std::string KsResolveWanIP(const std::string& text)
{
    in_addr dotted{};
    if (inet_pton(AF_INET, text.c_str(), &dotted) == 1)
    {
        gLog.LogAdd("IP Address %s valid, no resolving required", text.c_str());
        return text;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) == 0 && found)
    {
        char buffer[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, buffer, sizeof buffer);
        freeaddrinfo(found);
        gLog.LogAdd("IP Address %s invalid, attempted to resolve hostname to %s", text.c_str(), buffer);
        return std::string(buffer).substr(0, 15);
    }
    if (found)
        freeaddrinfo(found);
    gLog.LogAdd("IP Address %s invalid, please configure WanIP in Kestrin.ini with proper hostname or IP address",
                text.c_str());
    return text;
}

std::string KsWindowTitle(const KsSettings& s)
{
    const char* v = KESTRIN_VERSION;
    int md5 = s.PasswordEncryptType.load();
    if (s.KestrinOnlyMode == 1)
        return platform::StringPrintf("[%s] Kestrin [KS: %d][MD5: %d][MainDB: %s][AccountDB: %s][EventsDB: %s]"
                                      "[RankingDB: %s]",
                                      v, s.KestrinPort.load(), md5, s.VyrOnlineDB.c_str(), s.MeVyrOnlineDB.c_str(),
                                      s.EventDB.c_str(), s.RankingDB.c_str());
    if (s.UseKestrin == 0 && s.UseExKestrin == 1 && s.UsePellam == 0)
        return platform::StringPrintf("[%s] ExKestrin [ExKS: %d][MD5: %d][MainDB: %s][AccountDB: %s][EventsDB: %s]"
                                      "[RankingDB: %s]",
                                      v, s.ExKestrinPort.load(), md5, s.VyrOnlineDB.c_str(), s.MeVyrOnlineDB.c_str(),
                                      s.EventDB.c_str(), s.RankingDB.c_str());
    if (s.UseKestrin == 0 && s.UseExKestrin == 0 && s.UsePellam == 1)
        return platform::StringPrintf("[%s] Pellam [PN: %d][MD5: %d][AccountDB: %s]", v, s.PellamPort.load(), md5,
                                      s.MeVyrOnlineDB.c_str());
    return platform::StringPrintf("[%s] Kestrin(e) [KS: %d][ExKS: %d][PN: %d][MD5: %d][MainDB: %s][AccountDB: %s]"
                                  "[EventsDB: %s][RankingDB: %s]",
                                  v, s.KestrinPort.load(), s.ExKestrinPort.load(), s.PellamPort.load(), md5,
                                  s.VyrOnlineDB.c_str(), s.MeVyrOnlineDB.c_str(), s.EventDB.c_str(),
                                  s.RankingDB.c_str());
}

void KsShowQueueCounters(MainLoop& loop)
{
    for (int q = 0; q < 5; ++q)
        loop.SetStatusText(static_cast<size_t>(q), platform::StringPrintf("KS Queue (%d): %d", q + 1,
                                                                          gKsEngine.Queue(q).Count()));
    loop.SetStatusText(5, platform::StringPrintf("PN Queue: %d", gKsEngine.Queue(KS_QUEUE_PELLAM).Count()));
    loop.SetStatusText(6, platform::StringPrintf("QUORIN Queue: %d", gKsEngine.Queue(KS_QUEUE_EXKESTRIN).Count()));
    loop.SetStatusText(7, platform::StringPrintf("Item Count: %llu",
                                                 static_cast<unsigned long long>(gItemSerial.NextSerial())));
}

void KsDisconnectAccountDlgProc(const std::string& account)
{
    if (!PellamRuns())
    {
        gLog.LogAddColor(LOG_RED, "[Pellam] - not used");
        return;
    }
    if (account.empty())
    {
        gLog.LogAddColor(LOG_RED, "[Pellam] could not read account name");
        return;
    }
    gLoginServerProtocol.DisconnectFromDialog(account.substr(0, 10).c_str());
}

void KsConnectDatabases(MainLoop& loop)
{
    loop.SetTimer(KS_TIMER_PAINT, 1000);
    loop.SetTimer(KS_TIMER_ROLLOVER, 300);
    loop.SetTimer(KS_TIMER_SECOND, 1000);
    KsReadSqlSettings(gKsSettings, KESTRIN_INI);
    CQuery::SetServerSettings(KsSqlServerSettings(gKsSettings));
    CQuery::SetDisplayAllQueries(gKsSettings.DisplayAllQueries == 1);

    gKestrinProtocol.Connect();
    if (PellamRuns())
        gLoginServerProtocol.Connect();
    if (ExKestrinRuns())
        gExKestrinProtocol.LoadGuildData();
    gItemSerial.Connect(gKsSettings.VyrOnlineDB.c_str(), gKsSettings.User.c_str(), gKsSettings.Pass.c_str());

    loop.SetTitle(KsWindowTitle(gKsSettings));
    gLog.LogAddColor(kYellow, "Current Global Connections Limit (HWiD) per ServerGroup: %d",
                     gKsSettings.MachineIDConnectionLimitPerGroup.load());
}

void KsShutdownThreads()
{
    // A statement waiting for a lost database gives up, so that its thread can end. The login
    // service's own threads and the queue threads send on the connections: they end before the
    // engine closes and frees them.
    CQuery::SetStopRequested(true);
    gLoginServerProtocol.Stop();
    gKsEngine.Shutdown();
}

intptr_t KsMainWndProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg)
    {
    case WM_COMMAND:
        OnCommand(loop, static_cast<uint32_t>(wParam));
        return 0;
    case WM_TIMER:
        switch (wParam)
        {
        case KS_TIMER_PAINT:
            // The console shows each line as it comes; the view's paint only reads the ring.
            gLog.PaintRing();
            gServerInfoDisplayer.CheckTraffic();
            KsShowQueueCounters(loop);
            loop.SetStatusText(KS_STATUS_MODE, gServerInfoDisplayer.ModeText());
            loop.SetStatusText(KS_STATUS_ERROR, gServerInfoDisplayer.ErrorText());
            break;
        case KS_TIMER_ROLLOVER:
            gLog.CheckRollover();
            if (gSqlLog)
                gSqlLog->Flush();
            break;
        case KS_TIMER_SECOND:
            OnSecondTimer();
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        loop.AskYesNo("Are you sure to Close?", "Confirmation", [&loop] { loop.DestroyWindow(); });
        return 0;
    case WM_DESTROY:
        KsShutdownThreads();
        loop.PostQuitMessage(gListenFailed.load() ? kExitListenFailed : 0);
        return 0;
    default:
        return loop.DefWindowProc(msg, wParam, lParam);
    }
}

int KsWinMain(MainLoop& loop)
{
    // 1-3: the window, its menu and its status bar.
    loop.SetWindowProc(
        [&loop](uint32_t msg, uintptr_t wParam, intptr_t lParam) { return KsMainWndProc(loop, msg, wParam, lParam); });
    for (const MenuCommand& c : kMenu)
        loop.AddCommand(c.word, c.id, c.help);
    loop.SetTitle(KESTRIN_NAME);
    for (size_t part = 0; part < KS_STATUS_PARTS; ++part)
        loop.SetStatusText(part, "");
    gServerInfoDisplayer.CreateFonts();

    // 4: the log writer; the SQL log beside it.
    platform::CreateDirectory("Log");
    gLog.Init(1, 256, KESTRIN_NAME);
    gLog.LogAddColor(kGreen, "Initializing...");
    gLog.CheckRollover();
    platform::CreateDirectory("SQL_LOG");
    // Every statement goes to the SQL log: its lines are written out together, each period and by the
    // rollover timer, not one write for each statement.
    gSqlLog = std::make_unique<CNamedLogFile>("SQL", "SQL_LOG", KESTRIN_NAME, CNamedLogFile::kDefaultSizeLimit,
                                              kSqlLogFlushMs);
    CQuery::SetSqlLog(gSqlLog.get());
    CQuery::SetStopRequested(false);

    // 5-7: allowed addresses, settings, map-server table.
    gKsEngine.AllowedList().Load(KESTRIN_ALLOWED_IP_LIST);
    KsReadSettings(gKsSettings, KESTRIN_INI);
    gKsSettings.WanIP = KsResolveWanIP(gKsSettings.WanIP);
    LoadMapServerTable(gKsSettings.MapServerInfoPath);

    // 8: the first paint.
    loop.SendMessage(WM_TIMER, KS_TIMER_PAINT, 0);

    // 9: connection slots (and the account-state thread).
    gKsEngine.AllocServerSlots(gKsSettings.MAX_SERVER.load());
    if (gKsSettings.MembStatSync == 1)
        gLoginServerProtocol.StartMembStatSync();

    // 10-12: databases, listeners, column names. The listening ports are bound before the first database
    // connection, whose port the system may take from the range they lie in; accepting starts after the databases.
    gLastGensRankingTick = GetTickCount();
    SetEngineHandlers(loop);
    if (gKsEngine.BindListeners(EngineSettings()) == 1)
    {
        KsConnectDatabases(loop);
        gKsEngine.StartServerEngine(EngineSettings());
    }
    KsReadSqlTables(gKsSqlTables, KESTRIN_SQL_TABLES_INI);

    int code = loop.Run();
    // A window closed before the loop ran still ends the threads.
    KsShutdownThreads();
    CQuery::SetSqlLog(nullptr);
    if (gSqlLog)
        gSqlLog->Flush();
    return code;
}
