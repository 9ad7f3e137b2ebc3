#include "world/monsters/bot_system.h"

int32_t gBotCount = 0;

void LoadBotList(const std::string& /*path*/)
{
    // TODO(build): LoadBotList comes with the bot list and bot placement.
}

void ReleaseBotRecord(OBJECT_DATA& /*bot*/)
{
    // TODO(build): the bots' per-player records come with the bot list and bot placement.
}
