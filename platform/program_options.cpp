#include "platform/program_options.h"

#include "platform/local_time.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace platform
{
namespace
{
// "YYYY-MM-DD HH:MM:SS" in local time; false when the text is not such a moment.
bool StartClock(const char* text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6 ||
        year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return false;
    StartClockAt(MakeLocalTime(year, month, day, hour, minute, second));
    return true;
}

void PrintUsage(std::FILE* out, const std::string& program, const std::string& summary)
{
    std::fprintf(out,
                 "Usage: %s [--workdir DIR] [--headless [--commands]]\n"
                 "%s\n\n"
                 "Options:\n"
                 "  --workdir DIR  working folder holding the settings files and the Log folder (default: .)\n"
                 "  --headless     no console input; log lines go to stdout without colour\n"
                 "  --commands     with --headless: console commands are still read from standard input\n"
                 "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
                 "                 for tests: the local clock starts at that moment and runs on from there\n"
                 "  --help         print this help and exit\n\n"
                 "At the console, type help for the commands; close (or Ctrl-C) stops the program.\n",
                 program.c_str(), summary.c_str());
}
}

ProgramOptions ParseProgramOptions(int argc, char** argv, const std::string& programName, const std::string& summary)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            PrintUsage(stdout, programName, summary);
            options.exitNow = true;
            return options;
        }
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--commands")
            options.commands = true;
        else if (arg == "--workdir" && i + 1 < argc)
            options.workdir = argv[++i];
        else if (arg.rfind("--workdir=", 0) == 0)
            options.workdir = std::string(arg.substr(10));
        else if (arg == "--clock" && i + 1 < argc && StartClock(argv[i + 1]))
            ++i;
        else
        {
            std::fprintf(stderr, "%s: unknown option %s\n", programName.c_str(), argv[i]);
            PrintUsage(stderr, programName, summary);
            options.exitNow = true;
            options.exitCode = 2;
            return options;
        }
    }
    if (::chdir(options.workdir.c_str()) != 0)
    {
        std::fprintf(stderr, "%s: cannot enter the working folder %s: %s\n", programName.c_str(),
                     options.workdir.c_str(), std::strerror(errno));
        options.exitNow = true;
        options.exitCode = 1;
    }
    return options;
}
}
