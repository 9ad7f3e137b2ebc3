#pragma once
// The small questions about an object that the rules all over the world server ask, each written once.
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

namespace rules
{
inline bool IsUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER;
}

// A valid index whose object is a user.
inline bool IsUser(int index)
{
    return gObjIndexInRange(index) && IsUser(gObj[index]);
}

inline bool IsBot(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
}

// A user whose character is in play.
inline bool IsPlayingUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING;
}

// A user slot whose character is in play.
inline bool IsPlayingUser(int index)
{
    return gObjIsUserIndex(index) && IsPlayingUser(gObj[index]);
}

// Why a slot takes no client frame but its leave, or null for one that plays on: a kicked connection (its grace
// runs; the kick message asked it to go) and a character saved for its server move (what it changes now is never
// stored).
inline const char* TakesOnlyItsLeave(const OBJECT_DATA& o)
{
    if (o.KickTick != 0)
        return "kicked";
    if (o.MapServerMoveSaved == 1)
        return "saved for its server move";
    return nullptr;
}

// The guild number the user record carries, 0 for none or for an object without one.
inline int GuildNumberOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildNumber : 0;
}
} // namespace rules
