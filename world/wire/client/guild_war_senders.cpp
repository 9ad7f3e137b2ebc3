// The guild war's score and end messages.
#include "world/wire/client/character_messages.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/social/guild_record.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
GUILD_DATA* GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
}
} // namespace

void GCGuildWarScoreSend(int index)
{
    if (rules::IsCastleSiegeServer() || !gObjIsUserIndex(index))
        return;
    const GUILD_DATA* guild = GuildOf(gObj[index]);
    if (guild == nullptr)
        return;
    const GUILD_DATA* enemy = guild->TargetGuild;
    const uint8_t enemyScore = enemy != nullptr ? enemy->PlayScore : 0;
    gLog.LogAdd("Score %s %d", guild->Name, guild->PlayScore);
    gLog.LogAdd("Target Score %s %d", enemy != nullptr ? enemy->Name : "", enemyScore);
    const uint8_t frame[6] = {0xC1, 0x06, 0x64, guild->PlayScore, enemyScore, 0};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCGuildWarEndSend(int index, uint8_t result, const char* enemyGuildName)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0x63, result};
    if (enemyGuildName != nullptr)
        std::memcpy(frame + 4, enemyGuildName, strnlen(enemyGuildName, 8));
    ClientPacketSend(index, frame, sizeof(frame));
}
