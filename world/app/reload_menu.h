#pragma once
// The "Events" and "Data" reload menus of the main window: each command a fixed list of loader calls,
// run on the window thread; a command with a message logs it in aquamarine after its steps.
#include "world/app/load_steps.h"

#include <cstdint>
#include <span>
#include <vector>

struct ReloadCommand
{
    uint32_t id;            // the menu command number
    const char* word;       // the console command
    const char* menuText;   // where it stands in the menu
    std::vector<LoadStep> steps;
    const char* message = nullptr;
};

std::span<const ReloadCommand> ReloadCommands();
const ReloadCommand* FindReloadCommand(uint32_t id);
// Runs the command of that id; false when the id is no reload command. A start-up check that would end
// the process is refused for the time of the command (ReloadScope).
bool RunReloadCommand(uint32_t id);
