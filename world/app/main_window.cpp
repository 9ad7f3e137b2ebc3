#include "world/app/main_window.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/console.h"
#include "platform/format.h"
#include "world/base/config_read.h"
#include "world/objects/disconnect_player.h"
#include "world/base/language_system.h"
#include "world/app/reload_menu.h"
#include "world/app/server_info_displayer.h"
#include "world/app/server_init.h"
#include "world/app/server_stop.h"
#include "world/app/status_bar.h"
#include "world/objects/status_beacon.h"
#include "world/app/vyr_timer.h"
#include "world/handlers/links/service_links.h"
#include "world/objects/object_census.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/offline_disconnect.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/notice_senders.h"

namespace
{
int gExitCode = 0; // the quit message's code when the window goes

struct MenuCommand
{
    const char* word;
    uint32_t id;
    const char* help;
};

const MenuCommand kPlayersMenu[] = {
    {"disconnect_all_close", IDM_DISCONNECT_WITH_CLOSE, "Players / Disconnect / With Close"},
    {"disconnect_all", IDM_DISCONNECT_WITHOUT_CLOSE, "Players / Disconnect / Without Close"},
    {"disconnect_player", IDM_DISCONNECT_PLAYER,
     "Players / Disconnect Selected Player: disconnect_player account|character NAME [ban]"},
    {"disconnect_5min", IDM_DISCONNECT_5_MINUTES, "Players / Disconnect with Message / 5 Minutes"},
    {"disconnect_3min", IDM_DISCONNECT_3_MINUTES, "Players / Disconnect with Message / 3 Minutes"},
    {"disconnect_1min", IDM_DISCONNECT_1_MINUTE, "Players / Disconnect with Message / 1 Minute"},
    {"disconnect_offtraders", IDM_DISCONNECT_OFF_TRADERS, "Players / Disconnect Off-Traders"},
    {"disconnect_offlevelers", IDM_DISCONNECT_OFF_LEVELERS, "Players / Disconnect Off-Levelers"},
    {"about", IDM_ABOUT, "About / About"},
};

// The countdown commands: seconds, kind and the language text announced.
struct Countdown
{
    uint32_t id;
    int32_t seconds;
    int32_t kind;
    int32_t text;
};
constexpr Countdown kCountdowns[] = {
    {IDM_DISCONNECT_5_MINUTES, 300, 1, 38},
    {IDM_DISCONNECT_3_MINUTES, 180, 2, 39},
    {IDM_DISCONNECT_1_MINUTE, 60, 3, 40},
};

void StartCountdown(const Countdown& c)
{
    if (ShutdownCountdownKind != 0)
        return;
    ShutdownCountdownSeconds = c.seconds;
    ShutdownCountdownKind = c.kind;
    GCNoticeSendAll(gLanguage.GetText(c.text));
}

bool PlayersCommand(MainLoop& loop, uint32_t id)
{
    switch (id)
    {
    case IDM_DISCONNECT_WITH_CLOSE:
        gObjCloseAllConnections();
        return true;
    case IDM_DISCONNECT_WITHOUT_CLOSE:
        gObjDisconnectAllUsers();
        return true;
    case IDM_DISCONNECT_PLAYER:
        DisconnectPlayerCommand(loop.CommandArguments());
        return true;
    case IDM_DISCONNECT_OFF_TRADERS:
        gObjDisconnectOffTraders();
        return true;
    case IDM_DISCONNECT_OFF_LEVELERS:
        gObjDisconnectOffLevelers();
        return true;
    case IDM_ABOUT:
        platform::MessageBox(platform::StringPrintf("%s %s, the world server", VALDOR_NAME, VALDOR_VERSION), "About",
                             MB_OK);
        return true;
    default:
        break;
    }
    for (const Countdown& c : kCountdowns)
    {
        if (c.id == id)
        {
            StartCountdown(c);
            return true;
        }
    }
    return false;
}

void OnTimer(MainLoop& loop, uintptr_t id)
{
    if (id == WINDOW_TIMER_DISPLAY)
        DisplayRefresh(loop);
    else if (id == WINDOW_TIMER_RECONNECT)
        ReconnectServiceLinks();
    else if (id == WINDOW_TIMER_STOP)
        ServerStopTick(loop);
}
} // namespace

void DestroyMainWindowWithExitCode(MainLoop& window, int exitCode)
{
    gExitCode = exitCode;
    window.DestroyWindow();
}

PMSG_SERVER_STATUS_LINE BuildServerStatusLine()
{
    PMSG_SERVER_STATUS_LINE line{};
    line.h.set(0x7C, sizeof(line));
    line.Reserved = 0;
    line.ServerCode = gConfigread.ServerCode;
    line.PlayerCount = gConfigread.PlayerCount;
    line.ConnectedUserCount = ConnectedUserCount.load();
    return line;
}

void DisplayRefresh(MainLoop& loop)
{
    // The console shows each line as it comes; the view's paint only reads the ring.
    gLog.PaintRing();
    gObjCountObjects();
    gServerInfoDisplayer.Run();
    const PMSG_SERVER_STATUS_LINE line = BuildServerStatusLine();
    wsPellamLink.SendPacket(&line, sizeof(line));
    UpdateStatusBar(loop);
}

void ReconnectServiceLinks()
{
    const ServerStartHooks& links = ActiveServerStartHooks();
    links.connectPellam(gConfigread.PellamIP);
    links.connectKestrin(gConfigread.KestrinIP);
    links.connectQuorin(gConfigread.QuorinIP);
}

void SetMainWindowTitle()
{
    MainLoop* window = MainWindow();
    if (window == nullptr)
        return;
    const char* version = g_MapServerManager.ClientVersion();
    std::string title = platform::StringPrintf("[%s] [%d] [%s] [%d] [%c.%c%c.%c%c] [%s]", VALDOR_VERSION,
                                               gConfigread.ServerCode, gConfigread.ServerName,
                                               gLanguage.CurrentLanguage(), version[0], version[1], version[2],
                                               version[3], version[4], g_MapServerManager.ClientSerial());
    if (rules::IsCastleSiegeServer())
        title += " [ Siege Server]";
    else if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
        title += " [Arca War]";
    window->SetTitle(std::move(title));
}

void RegisterMenuCommands(MainLoop& loop)
{
    for (const MenuCommand& c : kPlayersMenu)
        loop.AddCommand(c.word, c.id, c.help);
    for (const ReloadCommand& c : ReloadCommands())
        loop.AddCommand(c.word, c.id, c.menuText);
}

intptr_t MainWndProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg)
    {
    case WM_CREATE:
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_SIZE:
        return 0;
    case WM_DESTROY:
        // No timer work starts from here on; the engine, the queues and the tables go after the loop.
        gVyrTimer.StopFlag = 1;
        loop.PostQuitMessage(gExitCode);
        gExitCode = 0;
        return 0;
    case WM_CLOSE:
        loop.AskYesNo("Do you want to close eValdor?", "Close", [&loop] { loop.RequestStop("the console's close"); });
        return 0;
    case WM_COMMAND: {
        const auto id = static_cast<uint32_t>(wParam);
        if (PlayersCommand(loop, id) || RunReloadCommand(id))
            return 0;
        return loop.DefWindowProc(msg, wParam, lParam);
    }
    case WM_TIMER:
        OnTimer(loop, wParam);
        return 0;
    case WM_PELLAM_LINK:
        OnPellamLinkEvent(lParam);
        return 0;
    case WM_SERVICE_LOGIN:
        // Later log-ins after a reconnect count past 2: the port opens once.
        if (AuthenticatedServiceCount == 2 && ClientPortOpen == 0)
            StartClientListener();
        return 0;
    case WM_KS_LINK:
        OnKsLinkEvent(lParam);
        return 0;
    case WM_QUORIN_LINK:
        OnQuorinLinkEvent(lParam);
        return 0;
    default:
        return loop.DefWindowProc(msg, wParam, lParam);
    }
}
