#pragma once
// What every pentagram request checks of its user first, with the request's own log tag.
#include "common/log.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/life_mana_senders.h"

namespace pentagram
{
constexpr int kBagEnd = 203; // the last bag position a request may name

// The user of the index when it is in range and playing; null otherwise (no log line).
inline OBJECT_DATA* PlayingUser(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].Type != OBJ_USER)
        return nullptr;
    return &gObj[index];
}

// false, with the tag's log line, for a pending close, a map-server move asked for, the deletion state or a
// map-server move that is ending. stateText names the deletion state ("OBJST_DELCMD" or "0x20").
inline bool CanAct(const OBJECT_DATA& o, const char* tag, const char* stateText)
{
    if (o.CloseCount > 0)
    {
        gLog.LogAdd("[%s][Fail][%s][%s] Can not CloseType %d", tag, o.AccountID, o.Name, o.CloseType);
        return false;
    }
    if (o.MapServerMoveRequested != 0)
    {
        gLog.LogAdd("[%s][Fail][%s][%s] Can not MapSvrMoveReq", tag, o.AccountID, o.Name);
        return false;
    }
    if (o.STATE == OBJ_STATE_LEAVING)
    {
        gLog.LogAdd("[%s][Fail][%s][%s] State is %s", tag, o.AccountID, o.Name, stateText);
        return false;
    }
    if (o.m_bMapSvrMoveQuit != 0)
    {
        gLog.LogAdd("[%s][Fail][%s][%s] Can not MapSvrMoveQuit", tag, o.AccountID, o.Name);
        return false;
    }
    return true;
}

inline bool InBag(int position)
{
    return position >= 0 && position <= kBagEnd;
}

// The errtels that go only into the beginner pentagram (12,215) and are never upgraded.
inline bool IsBeginnerErrtel(int code)
{
    return code == ItemCode(12, 222) || code == ItemCode(12, 232) || code == ItemCode(12, 242) ||
           code == ItemCode(12, 252);
}

// Empties the bag position with its cells and tells the client (C1 05 28 with the flag).
inline void DeleteWithNotice(int index, int position, uint8_t flag)
{
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), flag);
}
} // namespace pentagram
