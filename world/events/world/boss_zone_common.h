#pragma once
// What the boss zones' fighting code shares: the playing test of an index, a monster's life in percent, the
// walk over the users that see an object and the life message to them.
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/viewport_entry.h"
#include "world/wire/client/status_senders.h"

#include <type_traits>

inline bool PlayingObject(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

// Life x 100 / maximum life, truncated; 0 without a maximum.
inline int LifePercentOf(const OBJECT_DATA& o)
{
    return o.MaxLife > 0 ? static_cast<int>(o.Life * 100 / o.MaxLife) : 0;
}

// Visits the users of the object's seen-by list in list order; a visit that answers false ends the walk.
template <class Visit> void ForEachWatchingUser(const OBJECT_DATA& obj, Visit visit)
{
    if (obj.WatcherList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& e = obj.WatcherList[i];
        if (e.state == 0 || !gObjIndexInRange(e.index) || gObj[e.index].Type != OBJ_USER)
            continue;
        if constexpr (std::is_same_v<decltype(visit(gObj[e.index])), bool>)
        {
            if (!visit(gObj[e.index]))
                return;
        }
        else
            visit(gObj[e.index]);
    }
}

// The monster's maximum life (with its added life) and life to every user that sees it.
inline void SendLifeToWatchers(const OBJECT_DATA& monster)
{
    ForEachWatchingUser(monster, [&](OBJECT_DATA& u) {
        GCMonsterLifeSend(u.m_Index, monster.m_Index, static_cast<int>(monster.MaxLife + monster.AddLife),
                          static_cast<int>(monster.Life));
    });
}
