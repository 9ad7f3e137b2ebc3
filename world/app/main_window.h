#pragma once
// The world server's main window: the window procedure with its messages, the two window timers (the
// display refresh every second, the reconnect of lost links every ten seconds), the menu as console
// commands and the status line sent to the login service every second.
#include "common/packet_frame.h"
#include "platform/main_loop.h"

#include <cstdint>

// Window messages of the service links.
constexpr uint32_t WM_PELLAM_LINK = 1027;   // login link socket notice
constexpr uint32_t WM_SERVICE_LOGIN = 1029; // a service accepted this server's log-in
constexpr uint32_t WM_KS_LINK = 1034;       // storage link socket notice
constexpr uint32_t WM_QUORIN_LINK = 1038;   // extended storage link socket notice

// Window timers.
constexpr uint32_t WINDOW_TIMER_DISPLAY = 100;    // every 1000 ms
constexpr uint32_t WINDOW_TIMER_RECONNECT = 1007; // every 10000 ms
constexpr uint32_t WINDOW_TIMER_DISPLAY_MS = 1000;
constexpr uint32_t WINDOW_TIMER_RECONNECT_MS = 10000;

// Menu commands of the "Players" and "About" popups.
constexpr uint32_t IDM_ABOUT = 104;
constexpr uint32_t IDM_DISCONNECT_WITH_CLOSE = 32924;
constexpr uint32_t IDM_DISCONNECT_WITHOUT_CLOSE = 32925;
constexpr uint32_t IDM_DISCONNECT_PLAYER = 32926;
constexpr uint32_t IDM_DISCONNECT_5_MINUTES = 32928;
constexpr uint32_t IDM_DISCONNECT_3_MINUTES = 32929;
constexpr uint32_t IDM_DISCONNECT_1_MINUTE = 32930;
constexpr uint32_t IDM_DISCONNECT_OFF_LEVELERS = 32987;
constexpr uint32_t IDM_DISCONNECT_OFF_TRADERS = 32988;

constexpr const char* VALDOR_NAME = "Valdor";
constexpr const char* VALDOR_VERSION = "1.0.0.0";

#pragma pack(push, 1)
// The status line to the login service, C1 10 7C, every second.
struct PMSG_SERVER_STATUS_LINE
{
    PBMSG_HEAD h;
    uint8_t Reserved = 0;
    int32_t ServerCode = 0;
    int32_t PlayerCount = 0;
    int32_t ConnectedUserCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_SERVER_STATUS_LINE) == 16);

PMSG_SERVER_STATUS_LINE BuildServerStatusLine();

// The main window; null until the start-up sets it.
MainLoop* MainWindow();
void SetMainWindow(MainLoop* window);
// Destroys the window so that the program ends with this exit code (a fatal condition after start-up).
void DestroyMainWindowWithExitCode(MainLoop& window, int exitCode);

intptr_t MainWndProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// The "Players" and "About" commands and the reload menu as console commands.
void RegisterMenuCommands(MainLoop& loop);
// Timer 100: the log view, the census, the banner, the status line to the login service, the status bar.
void DisplayRefresh(MainLoop& loop);
// Timer 1007: every link that is down tries to connect again.
void ReconnectServiceLinks();
// The window title of the full data load.
void SetMainWindowTitle();
