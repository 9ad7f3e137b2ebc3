#pragma once
// The command line every program takes: --help, --workdir DIR, --headless, --commands, --clock.
#include <string>

namespace platform
{
struct ProgramOptions
{
    std::string workdir = ".";
    bool headless = false;
    bool commands = false; // console commands from standard input even when headless
    bool exitNow = false; // --help or a bad option: leave with exitCode
    int exitCode = 0;
};

// Parses the options, prints the usage on --help or an error, and changes into the working folder.
ProgramOptions ParseProgramOptions(int argc, char** argv, const std::string& programName, const std::string& summary);
}
