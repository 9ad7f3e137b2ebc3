#pragma once
// The world server's main window: the window procedure with its messages, the two window timers (the
// display refresh every second, the reconnect of lost links every ten seconds), the menu as console
// commands and the status line sent to the login service every second.
#include "common/packet_frame.h"
#include "platform/main_loop.h"
#include "world/base/main_window_handle.h"

#include <cstdint>

// Window timers.
constexpr uint32_t WINDOW_TIMER_DISPLAY = 100;    // every 1000 ms
constexpr uint32_t WINDOW_TIMER_RECONNECT = 1007; // every 10000 ms
constexpr uint32_t WINDOW_TIMER_DISPLAY_MS = 1000;
constexpr uint32_t WINDOW_TIMER_RECONNECT_MS = 10000;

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
