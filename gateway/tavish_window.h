#pragma once
// The gateway's program frame: start-up in order, the window procedure with its menu and timers,
// and the status line.
#include "platform/main_loop.h"

#include <cstdint>

constexpr const char* TAVISH_NAME = "Tavish";
constexpr const char* TAVISH_VERSION = "12.0.0.1";
constexpr const char* TAVISH_SERVER_LIST = "ServerList.xml";

// Menu commands.
constexpr uint32_t IDM_ABOUT = 104;
constexpr uint32_t IDM_EXIT = 105;
constexpr uint32_t IDM_RELOAD_SERVERS = 32771;
constexpr uint32_t IDM_RELOAD_AUTOUPDATE = 32773;
constexpr uint32_t IDM_RELOAD_ANTIFLOOD = 32775;

// Window timers.
constexpr uint32_t TV_TIMER_PAINT = 257;    // 1000 ms: log view and status line
constexpr uint32_t TV_TIMER_ROLLOVER = 258; // 300 ms: the log's date check
constexpr uint32_t TV_TIMER_SWEEP = 259;    // 1000 ms: silent servers, frame counters

intptr_t TvWindowProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Start-up after the window and the crash handler; then the message loop. Returns the exit code.
int TvWinMain(MainLoop& loop);
void TvUpdateStatusLine(MainLoop& loop);
