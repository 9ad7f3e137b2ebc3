#include "platform/program_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace platform
{
namespace
{
void PrintUsage(std::FILE* out, const std::string& program, const std::string& summary)
{
    std::fprintf(out,
                 "Usage: %s [--workdir DIR] [--headless]\n"
                 "%s\n\n"
                 "Options:\n"
                 "  --workdir DIR  working folder holding the settings files and the Log folder (default: .)\n"
                 "  --headless     no console input; log lines go to stdout without colour\n"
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
        else if (arg == "--workdir" && i + 1 < argc)
            options.workdir = argv[++i];
        else if (arg.rfind("--workdir=", 0) == 0)
            options.workdir = std::string(arg.substr(10));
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
