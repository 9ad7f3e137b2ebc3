#include "platform/crash_handler.h"
#include "platform/main_loop.h"
#include "platform/program_options.h"
#include "storage/core/ks_main_window.h"
#include "storage/core/odbc_driver_log.h"

int main(int argc, char** argv)
{
    platform::ProgramOptions options = platform::ParseProgramOptions(
        argc, argv, "Kestrin", "The storage server: login, storage and extended storage services for world servers.");
    if (options.exitNow)
        return options.exitCode;
    platform::InstallCrashHandler("%d-%d-%d_%dh%dm%ds-KS.dmp");
    // In the working folder, not in /tmp.
    KsQuietOdbcDriverLogs("odbc");

    MainLoop loop;
    loop.StartConsole(options.headless, options.commands);
    loop.HandleSignals();
    return KsWinMain(loop);
}
