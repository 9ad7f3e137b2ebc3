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
#include "storage/core/ks_spool.h"
#include "storage/core/login_server_protocol.h"
#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"
#include "storage/services/ex_kestrin_protocol.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>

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
// The longest the stop waits for the frames still queued (the world servers' last saves).
constexpr int kStopDrainMs = 60000;
constexpr int kStopStallMs = 3000;
// The stop did not store everything it held: the saves are in the spool (or lost), and the exit says so.
constexpr int kExitNotStored = 3;
// The run of the last stop's spool at the start, before the engine takes any link.
std::thread gSpoolRun;
std::atomic<bool> gSpoolRunning{false};
std::atomic<int> gSpoolLeft{0};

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
        loop.RequestStop("the console's exit");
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

// A held frame's kind in the stop's and the spool's counts: the storage service's handler, or the service and head.
std::string FrameKind(const KsHeldFrame& f)
{
    if (f.frame.empty())
        return "handed-back work";
    if (f.serviceType == ST_KESTRIN)
    {
        bool subMissing = false;
        if (const auto* row = CKestrinProtocol::Route(f.headCode, f.frame.data(), static_cast<int>(f.frame.size()),
                                                      subMissing))
        {
            std::string_view name = row->name;
            if (const size_t colons = name.rfind("::"); colons != std::string_view::npos)
                name.remove_prefix(colons + 2);
            return std::string(name);
        }
    }
    const char* service = f.serviceType == ST_PELLAM ? "login" : f.serviceType == ST_EXKESTRIN ? "extended" : "storage";
    return platform::StringPrintf("%s head 0x%02X", service, f.headCode);
}

KsEngineSettings EngineSettings();

// The engine takes links once the saves the last stop left have run: on a thread of their own, so that the window
// answers meanwhile and a stop can come while the database is still away.
void StartServices(MainLoop& loop)
{
    if (!platform::FileExists(KS_SPOOL_FILE))
    {
        gKsEngine.StartServerEngine(EngineSettings());
        return;
    }
    gSpoolRunning.store(true);
    gSpoolRun = std::thread([&loop] {
        const int left = KsRunSpool(gKsEngine, KS_SPOOL_FILE, FrameKind);
        gSpoolLeft.store(left);
        gSpoolRunning.store(false);
        if (left == 0)
            loop.Post([&loop] {
                if (!loop.Destroyed())
                    gKsEngine.StartServerEngine(EngineSettings());
            });
    });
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
    // A save's statement is built while the database runs the one before it.
    gKsEngine.SetPrepareAhead(ST_KESTRIN, {&CKestrinProtocol::BuildsAhead,
                                           [](uint8_t head, const uint8_t* frame, int size) {
                                               return gKestrinProtocol.BuildAhead(head, frame, size);
                                           }});
    gKestrinProtocol.SetRegistrationListener([](int16_t code, const std::string& address) {
        gExKestrinProtocol.StorageServerRegistered(code, address);
    });
    gKsEngine.SetHandler(ST_EXKESTRIN, [](int slot, uint8_t head, const uint8_t* frame, int size) {
        gExKestrinProtocol.ProtocolCore(slot, head, frame, size);
    });
    gKsEngine.SetLoginSlotReleasedHandler(
        [](int slot, uint64_t connection) { gLoginServerProtocol.ConnectionReleased(slot, connection); });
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

KsStopLeft KsShutdownThreads()
{
    // A start still running the last stop's spool ends it: what did not run stays in the file.
    if (gSpoolRun.joinable())
    {
        if (gSpoolRunning.load())
            CQuery::SetStopRequested(true);
        gSpoolRun.join();
    }
    // What the world servers sent is stored before the database goes: their last saves are among it. What
    // they send from here on is not read.
    gKsEngine.StopTakingFrames();
    const uint32_t start = GetTickCount();
    if (const int queued = gKsEngine.FramesInQueues(); queued > 0)
    {
        gLog.LogAdd("[Stop] %d frame(s) in the queues run before the database closes", queued);
        if (const int left = gKsEngine.WaitFramesRun(kStopDrainMs, kStopStallMs); left > 0)
            gLog.LogAddColor(LOG_RED, "[Stop] %d frame(s) did not run (none ran for %d s, or %d s passed): the saves "
                                      "among them go to %s",
                             left, kStopStallMs / 1000, kStopDrainMs / 1000, KS_SPOOL_FILE);
        else
            gLog.LogAdd("[Stop] every queued frame ran (%u ms)", GetTickCount() - start);
    }
    // The login service's log-outs wait for the database beside its queue, within the same bound.
    const int elapsed = static_cast<int>(GetTickCount() - start);
    gLoginServerProtocol.WaitStoresRun(std::max(kStopDrainMs - elapsed, 0), kStopStallMs);
    // A statement waiting for a lost database gives up, so that its thread can end; no queue thread takes another
    // frame after it. The login service's own threads and the queue threads send on the connections: they end
    // before the engine closes and frees them.
    gKsEngine.StopQueueThreads();
    CQuery::SetStopRequested(true);
    const int storesLost = gLoginServerProtocol.Stop();
    gKsEngine.Shutdown();
    const KsSpooled saves = KsSpoolWhatIsLeft(gKsEngine, KS_SPOOL_FILE, FrameKind);
    return {saves.spooled + gSpoolLeft.load(), saves.lost, storesLost};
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
        loop.AskYesNo("Are you sure to Close?", "Confirmation", [&loop] { loop.RequestStop("the console's close"); });
        return 0;
    case WM_DESTROY:
        // The threads end after the loop: the queued frames still run first.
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
    loop.SetStopHandler([&loop](const std::string& why) {
        gLog.LogAdd("[Stop] %s: Kestrin stops", why.c_str());
        loop.DestroyWindow();
    });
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
    // connection, whose port the system may take from the range they lie in; accepting starts after the databases,
    // the column names and the saves the last stop left.
    gLastGensRankingTick = GetTickCount();
    SetEngineHandlers(loop);
    const bool bound = gKsEngine.BindListeners(EngineSettings()) == 1;
    if (bound)
        KsConnectDatabases(loop);
    KsReadSqlTables(gKsSqlTables, KESTRIN_SQL_TABLES_INI);
    if (bound)
        StartServices(loop);

    int code = loop.Run();
    const KsStopLeft left = KsShutdownThreads();
    const bool clean = left.spooled == 0 && left.lostSaves == 0 && left.lostAccountStores == 0;
    if (!clean && code == 0)
        code = kExitNotStored;
    CQuery::SetSqlLog(nullptr);
    if (gSqlLog)
        gSqlLog->Flush();
    if (clean)
        gLog.LogAdd("[Stop] Kestrin stopped (exit code %d)", code);
    else
        gLog.LogAddColor(LOG_RED, "[Stop] Kestrin stopped (exit code %d), not cleanly: %d save(s) in %s for the next "
                                  "start, %d save(s) lost, %d account store(s) of the login service not done",
                         code, left.spooled, KS_SPOOL_FILE, left.lostSaves, left.lostAccountStores);
    return code;
}
