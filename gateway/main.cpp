#include "common/log.h"
#include "platform/crash_handler.h"
#include "platform/main_loop.h"
#include "platform/program_options.h"

int main(int argc, char** argv)
{
    platform::ProgramOptions options = platform::ParseProgramOptions(
        argc, argv, "Tavish", "The gateway: version check, server list and server address for game clients.");
    if (options.exitNow)
        return options.exitCode;
    platform::InstallCrashHandler("%d-%d-%d_%dh%dm%ds-TV.dmp");

    MainLoop loop;
    loop.StartConsole(options.headless);
    loop.HandleSignals();
    loop.SetWindowProc([&loop](uint32_t msg, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        switch (msg)
        {
        case WM_CLOSE:
            loop.AskYesNo("Are you sure to Close?", "Confirmation", [&loop] { loop.DestroyWindow(); });
            return 0;
        case WM_DESTROY:
            loop.PostQuitMessage(0);
            return 0;
        default:
            return loop.DefWindowProc(msg, wParam, lParam);
        }
    });
    gLog.Init(1, 256, "Tavish");
    gLog.LogAddColor(LOG_RED, "Initializing...");
    loop.SetTitle("Tavish");
    loop.SetStatusText(0, "Tavish");
    return loop.Run();
}
