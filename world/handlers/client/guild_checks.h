#pragma once
// The checks the guild, guild war and union handlers share.
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_data.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <cstdint>
#include <cstring>

namespace guild_checks
{
constexpr int kMasterStatus = 128;
constexpr int kAssistantStatus = 64;
constexpr int kBattleMasterStatus = 32;
constexpr int kBuffWatcher = 98;

inline bool Playing(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount < 1;
}

inline GUILD_DATA* GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
}

// The master is the member of slot 0.
inline bool IsMaster(const OBJECT_DATA& o, const GUILD_DATA& guild)
{
    return std::strncmp(guild.MemberName[0], o.Name, 10) == 0;
}

// The obelisk guild war between its entry and its end.
inline bool ArcaWarRunning()
{
    return g_ArcaBattle.State >= 3 && g_ArcaBattle.State <= 8;
}

inline bool SiegeRunsHere()
{
    return rules::IsCastleSiegeServer() && g_CastleSiege.State == 7;
}

inline bool OnChaosCastle(const OBJECT_DATA& o)
{
    return (o.MapNumber >= 18 && o.MapNumber <= 23) || o.MapNumber == 53;
}

// C1 04 51: the answer to a guild join or union request.
inline void GuildResultSend(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x51, result};
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace guild_checks
