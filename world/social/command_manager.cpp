#include "world/social/command_manager.h"

CommandManager g_CommandManager;

void CommandManager::LoadCommandFiles()
{
    // TODO(build): CommandManager::LoadCommandFiles comes with the social systems and chat.
}

void CommandManager::ExecuteCommand(OBJECT_DATA* /*lpObj*/, const char* /*text*/)
{
    // TODO(build): the chat commands come with the social systems and chat.
}
