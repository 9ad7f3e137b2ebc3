#include "gateway/tavish_window.h"
#include "platform/crash_handler.h"
#include "platform/main_loop.h"
#include "platform/program_options.h"

int main(int argc, char** argv)
{
    platform::ProgramOptions options = platform::ParseProgramOptions(
        argc, argv, "Tavish", "The gateway: version check, server list and server address for game clients.");
    if (options.exitNow)
        return options.exitCode;

    MainLoop loop;
    loop.StartConsole(options.headless, options.commands);
    loop.HandleSignals();
    platform::InstallCrashHandler("%d-%d-%d_%dh%dm%ds-TV.dmp");
    return TvWinMain(loop);
}
