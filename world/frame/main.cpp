#include "common/log.h"
#include "platform/crash_handler.h"
#include "platform/main_loop.h"
#include "platform/program_options.h"

int main(int argc, char** argv)
{
    platform::ProgramOptions options =
        platform::ParseProgramOptions(argc, argv, "Valdor", "The world server: game clients play on it.");
    if (options.exitNow)
        return options.exitCode;
    platform::InstallCrashHandler("%d-%d-%d_%dh%dm%ds-VD.dmp");

    MainLoop loop;
    loop.StartConsole(options.headless);
    loop.HandleSignals();
    loop.SetWindowProc([&loop](uint32_t msg, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        switch (msg)
        {
        case WM_CLOSE:
            loop.AskYesNo("Do you want to close eValdor?", "Close", [&loop] { loop.DestroyWindow(); });
            return 0;
        case WM_DESTROY:
            loop.PostQuitMessage(0);
            return 0;
        default:
            return loop.DefWindowProc(msg, wParam, lParam);
        }
    });
    gLog.Init(1, 100, "Valdor");
    gLog.LogAdd("Valdor starting");
    loop.SetTitle("Valdor");
    loop.SetStatusText(0, "Players: 0/0");
    return loop.Run();
}
