#include "world/monsters/bot_buff.h"

int GetBotBuffTime(int /*botIndex*/, int /*skill*/)
{
    // TODO(build): the buff list of the bot (buff bots); until it exists a bot buff lasts 0 seconds.
    return 0;
}
