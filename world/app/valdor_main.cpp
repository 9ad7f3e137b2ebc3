#include "world/app/valdor_main.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/main_loop.h"
#include "world/app/data_load.h"
#include "world/base/lua_host.h"
#include "world/app/main_window.h"
#include "world/quests/quest_script_binding.h"
#include "world/app/script_exports.h"
#include "world/app/server_init.h"
#include "world/app/server_stop.h"
#include "world/base/settings/settings_exit.h"
#include "world/app/status_bar.h"
#include "world/base/world_lock.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// A fatal start-up condition ends the process; the threads started so far end first.
[[noreturn]] void ExitServer(int code)
{
    ServerStopThreads();
    std::fflush(nullptr);
    std::exit(code);
}

void DetachWindow(MainLoop& loop)
{
    SetMainWindow(nullptr);
    loop.SetDispatchLock(nullptr);
}
} // namespace

int ValdorWinMain(MainLoop& loop)
{
    SetSettingsExitHandler(ReloadAwareExitHandler([](int code) { ExitServer(code); }));
    g_MapServerManager.SetFatalExitHandler([](int code) {
        if (InReload())
            return;
        ExitServer(code);
    });

    // Every window message runs under the world lock, like a client handler.
    loop.SetDispatchLock(&WorldLock());
    loop.SetWindowProc(
        [&loop](uint32_t msg, uintptr_t wParam, intptr_t lParam) { return MainWndProc(loop, msg, wParam, lParam); });
    // Every way of stopping saves the characters in the world first.
    loop.SetStopHandler([&loop](const std::string& why) { BeginServerStop(loop, why); });
    loop.SetTitle(VALDOR_NAME);
    SetMainWindow(&loop);
    RegisterMenuCommands(loop);

    {
        CsLock world(WorldLock());
        ServerInit();
        if (gQuestLuaHost.GetLua() == nullptr)
        {
            gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "Lua Error", "Lua initalization failed.");
            ServerStopThreads();
            DetachWindow(loop);
            return 1;
        }
        LuaExport::RegisterDebugPrint(gQuestLuaHost.GetLua());
        ConnectServicesAtStartUp(loop);
        UpdateStatusBar(loop);
    }

    const int code = loop.Run();

    ServerStopThreads();
    ServerShutdown();
    DetachWindow(loop);
    gLog.LogAdd("[Stop] Valdor stopped (exit code %d)", code);
    return code;
}
