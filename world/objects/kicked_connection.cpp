#include "world/objects/kicked_connection.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/object_predicates.h"
#include "world/data/user_data.h"

void KickedConnectionStep(OBJECT_DATA& o, int index)
{
    if (o.Type != OBJ_USER || o.KickTick == 0 || o.Connected < PLAYER_CONNECTED || rules::IsBot(o))
        return;
    // An offline shop or leveller has no client any more: its own close keeps the character.
    if (o.OffTrade != 0 || o.OffLevel != 0 || o.CloseCount > 0)
        return;
    // A connection already closing (or closed, its socket gone) is not closed and logged again.
    if (GetTickCount64() - o.KickTick <= kKickGraceMs || o.Socket < 0 || ClientClosing(index))
        return;
    gLog.LogAdd("[%d][%s][%s][%s] kicked %llu ms ago and still connected: the server closes the connection", index,
                o.AccountID, o.Name, o.lpUserData != nullptr ? o.lpUserData->IpAddress : "",
                static_cast<unsigned long long>(GetTickCount64() - o.KickTick));
    CloseClient(index);
}
