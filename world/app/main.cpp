#include "platform/crash_handler.h"
#include "platform/main_loop.h"
#include "platform/program_options.h"
#include "world/app/valdor_main.h"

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
    return ValdorWinMain(loop);
}
