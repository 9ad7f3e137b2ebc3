#pragma once
// The full data load, the event data load and the reloads the login service orders. Every loader runs on
// the window thread in a fixed order; a loader that fails reports by itself and the load goes on.
#include "world/app/load_steps.h"
#include "world/base/settings/settings_exit.h"

#include <cstdint>
#include <span>

// Byte 3 of the login service's reload order.
enum LoadServerDataReloadKind : int
{
    RELOAD_KIND_FULL_DATA = 0,
    RELOAD_KIND_MONSTERS = 1,
    RELOAD_KIND_SHOPS = 2,
    RELOAD_KIND_ALL_THREE = 3,
    RELOAD_KIND_EVENT_DATA = 4,
    RELOAD_KIND_PACKET_HACK = 5,
};

void LoadServerData();
void LoadEventData();
// Re-reads IsIgnorePacketHackDetect (and PersonalShopOpen, without effect) from "CommonServer.cfg".
void ReloadIgnorePacketHackDetect();
// The login service's reload order; an unknown kind does nothing.
void LoadServerDataReload(int kind);

std::span<const LoadStep> LoadServerDataSteps();
std::span<const LoadStep> LoadEventDataSteps();

// While one lives, a start-up condition that would end the process (an unreadable index file, a missing
// FilePaths.ini entry, two events on one day) is logged instead and the running server keeps its data; under
// run.sh the files read are laid out anew first (reload_layout.h).
class ReloadScope
{
public:
    ReloadScope();
    ~ReloadScope();
    ReloadScope(const ReloadScope&) = delete;
    ReloadScope& operator=(const ReloadScope&) = delete;
};
bool InReload();

// The settings exit of the running server: inside a reload the exit is refused with a log line, outside
// it goes to `outside` (the real exit when empty).
SettingsExitHandler ReloadAwareExitHandler(SettingsExitHandler outside = {});
