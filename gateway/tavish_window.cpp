#include "gateway/tavish_window.h"

#include "common/log.h"
#include "gateway/client_engine.h"
#include "gateway/protocol.h"
#include "gateway/server_data.h"
#include "gateway/status_intake.h"
#include "gateway/tavish_settings.h"
#include "platform/console.h"
#include "platform/format.h"
#include "platform/path.h"

namespace
{
struct MenuCommand
{
    const char* word;
    uint32_t id;
    const char* help;
};

const MenuCommand kMenu[] = {
    {"exit", IDM_EXIT, "File > Exit: close at once"},
    {"reload_servers", IDM_RELOAD_SERVERS, "Reload > Servers List"},
    {"reload_update", IDM_RELOAD_AUTOUPDATE, "Reload > Auto Update Info"},
    {"reload_antiflood", IDM_RELOAD_ANTIFLOOD, "Reload > Anti Flood Options"},
    {"about", IDM_ABOUT, "About ..."},
};

void OnCommand(MainLoop& loop, uint32_t id)
{
    switch (id)
    {
    case IDM_EXIT:
        loop.RequestStop("the console's exit");
        break;
    case IDM_RELOAD_SERVERS:
        gServerData.Load(TAVISH_SERVER_LIST);
        break;
    case IDM_RELOAD_AUTOUPDATE:
        TvReadAutoUpdateSettings(gTvSettings, TAVISH_INI);
        break;
    case IDM_RELOAD_ANTIFLOOD:
        TvReadAntiFloodSettings(gTvSettings, TAVISH_INI);
        break;
    case IDM_ABOUT:
        platform::MessageBox(platform::StringPrintf("%s version %s", TAVISH_NAME, TAVISH_VERSION), "About", MB_OK);
        break;
    default:
        break;
    }
}
}

void TvUpdateStatusLine(MainLoop& loop)
{
    loop.SetStatusText(0, platform::StringPrintf("Servers up: %d | Clients connected: %d", gServerData.CountAlive(),
                                                 gTvIocpEngine.ConnectionCount()));
}

intptr_t TvWindowProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg)
    {
    case WM_COMMAND:
        OnCommand(loop, static_cast<uint32_t>(wParam));
        return 0;
    case WM_TIMER:
        switch (wParam)
        {
        case TV_TIMER_PAINT:
            // The console shows each line as it comes; the view's paint only reads the ring.
            gLog.PaintRing();
            TvUpdateStatusLine(loop);
            break;
        case TV_TIMER_ROLLOVER:
            gLog.CheckRollover();
            break;
        case TV_TIMER_SWEEP:
            gServerData.CheckSilentServers();
            gTvIocpEngine.ResetPacketCounts();
            gTvIocpEngine.CloseIdleConnections();
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        loop.AskYesNo("Are you sure to Close?", "Confirmation", [&loop] { loop.RequestStop("the console's close"); });
        return 0;
    case WM_DESTROY:
        loop.PostQuitMessage(0);
        return 0;
    default:
        return loop.DefWindowProc(msg, wParam, lParam);
    }
}

int TvWinMain(MainLoop& loop)
{
    // The window thread holds the engine lock around every message, like a client handler.
    loop.SetDispatchLock(&gTvIocpEngine.Lock());
    loop.SetWindowProc(
        [&loop](uint32_t msg, uintptr_t wParam, intptr_t lParam) { return TvWindowProc(loop, msg, wParam, lParam); });
    for (const MenuCommand& c : kMenu)
        loop.AddCommand(c.word, c.id, c.help);
    loop.SetStopHandler([&loop](const std::string& why) {
        gLog.LogAdd("[Stop] %s: Tavish stops", why.c_str());
        loop.DestroyWindow();
    });
    loop.SetTitle(TAVISH_NAME);

    // The log writer's own folder.
    platform::CreateDirectory("Log");
    gLog.Init(1, 256, TAVISH_NAME);
    gLog.LogAddColor(LOG_RED, "Initializing...");
    gTvIocpEngine.InitConnectionTable();
    gLog.LogAdd("%s version: %s Compiled at: %s %s", TAVISH_NAME, TAVISH_VERSION, __DATE__, __TIME__);

    loop.SetTimer(TV_TIMER_PAINT, 1000);
    loop.SetTimer(TV_TIMER_ROLLOVER, 300);
    loop.SetTimer(TV_TIMER_SWEEP, 1000);

    TvReadSettings(gTvSettings, TAVISH_INI);
    gServerData.Load(TAVISH_SERVER_LIST);
    loop.SetTitle(platform::StringPrintf("[%s] Tavish [TCP-Port: %d][UDP-Port: %d]", TAVISH_VERSION,
                                         gTvSettings.TcpPort, gTvSettings.UdpPort));

    // The engine's and the intake's threads end before the program does.
    auto stopThreads = [] {
        gTvUdp.Close();
        gTvIocpEngine.Stop();
    };
    // A gateway without its ports serves nobody and would hide the fault: it stops.
    auto stopAtStartUp = [&stopThreads](const std::string& why) {
        gLog.LogAddColor(LOG_RED, "Tavish stops: %s", why.c_str());
        stopThreads();
        return 1;
    };
    gTvIocpEngine.SetHandlers(TvProtocolCore, TvSendHello);
    if (!gTvIocpEngine.Start(gTvSettings.TcpPort))
        return stopAtStartUp(platform::StringPrintf("the client engine cannot start on TCP port %d",
                                                    gTvSettings.TcpPort));
    if (!gTvIocpEngine.WaitListening())
        return stopAtStartUp(platform::StringPrintf("TCP port %d cannot be listened on (%s)", gTvSettings.TcpPort,
                                                    gTvIocpEngine.ListenError().c_str()));
    std::string reason;
    if (!TvStartStatusIntake(gTvSettings.UdpPort, &reason))
        return stopAtStartUp(
            platform::StringPrintf("UDP port %d cannot be bound (%s)", gTvSettings.UdpPort, reason.c_str()));
    TvUpdateStatusLine(loop);

    int code = loop.Run();
    stopThreads();
    gLog.LogAdd("[Stop] Tavish stopped (exit code %d)", code);
    return code;
}
