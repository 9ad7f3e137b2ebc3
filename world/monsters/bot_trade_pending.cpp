#include "world/monsters/bot_trade.h"

int GetBotType(int /*index*/)
{
    // TODO(build): the bot kinds come with the bot characters of the monsters and monster AI.
    return 0;
}

void BotBuffUser(int /*botIndex*/, int /*userIndex*/)
{
    // TODO(build): the buffer bot comes with the bot characters of the monsters and monster AI.
}

void BotCraftTradeOpen(int /*userIndex*/, int /*botIndex*/)
{
    // TODO(build): the crafting bot comes with the bot characters of the monsters and monster AI.
}

void BotCraftTradeOk(int /*pressed*/, int /*userIndex*/, int /*botIndex*/)
{
    // TODO(build): the crafting bot comes with the bot characters of the monsters and monster AI.
}

void BotCraftExchange(int /*userIndex*/, int /*value*/)
{
    // TODO(build): the crafting bot comes with the bot characters of the monsters and monster AI.
}
