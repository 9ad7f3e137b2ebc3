#pragma once
// The storage server's program shell: start-up in order, the window (menu as console commands,
// status bar and band as the status line), the window timers and the shutdown.
#include "platform/main_loop.h"
#include "storage/core/ks_settings.h"

#include <cstdint>
#include <string>

constexpr const char* KESTRIN_NAME = "Kestrin";
constexpr const char* KESTRIN_VERSION = "1.0.0";

// Menu 109.
constexpr uint32_t IDM_KS_ABOUT = 104;
constexpr uint32_t IDM_KS_EXIT = 105;
constexpr uint32_t IDM_KS_PELLAM_DISCONNECT = 32772;
constexpr uint32_t IDM_KS_GENS_REFRESH = 32774;
constexpr uint32_t IDM_KS_SQL_ERROR_RESET = 32776;
constexpr uint32_t IDM_KS_CONNECTION_LIMIT_RELOAD = 32777;
constexpr uint32_t IDM_KS_GENS_REJOIN_RELOAD = 32778;

// Window timers.
constexpr uint32_t KS_TIMER_PAINT = 257;
constexpr uint32_t KS_TIMER_ROLLOVER = 258;
constexpr uint32_t KS_TIMER_SECOND = 1000;

// The status bar: the seven queues and the next item serial; then the band's mode and error notice.
constexpr size_t KS_STATUS_PARTS = 8;
constexpr size_t KS_STATUS_MODE = 8;
constexpr size_t KS_STATUS_ERROR = 9;

int KsWinMain(MainLoop& loop);
intptr_t KsMainWndProc(MainLoop& loop, uint32_t msg, uintptr_t wParam, intptr_t lParam);
void KsConnectDatabases(MainLoop& loop);
// What a stop could not store.
struct KsStopLeft
{
    int spooled = 0;           // saves in the spool for the next start
    int lostSaves = 0;         // saves the spool could not take
    int lostAccountStores = 0; // the login service's log-outs and the like
};
KsStopLeft KsShutdownThreads();
void KsShowQueueCounters(MainLoop& loop);
// The dialog of menu 32772: the typed account (at most 10 characters).
void KsDisconnectAccountDlgProc(const std::string& account);

// A dotted address as it is; a host name resolved to its first IPv4 address; the text unchanged
// (with the configuration hint) when it cannot be resolved.
std::string KsResolveWanIP(const std::string& text);
uint64_t KsGetFileSize(const char* fileName);
std::string KsWindowTitle(const KsSettings& settings);
