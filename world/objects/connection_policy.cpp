#include "world/objects/connection_policy.h"

#include "common/idle_connections.h"
#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace
{
// Under the world lock.
IdleCloseTally gSilentCloses;
IdleCloseTally gNotLoggedInCloses("connections without a log-in");
}

bool ConnectionAddressAdmitted(const char* address)
{
    const int limit = gConfigread.MaxConnectionsPerIP;
    if (limit <= 0 || gObj == nullptr || ::strcasecmp(address, gConfigread.LauncherProxyWhiteListIP) == 0)
        return true;
    int held = 0;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        // An offline shop or levelling keeps its slot without a connection.
        if (o.Type == OBJ_USER && o.Connected >= PLAYER_CONNECTED && o.OffTrade == 0 && o.OffLevel == 0 &&
            o.lpUserData != nullptr && std::strcmp(o.lpUserData->IpAddress, address) == 0)
            ++held;
    }
    if (held < limit)
        return true;
    gLog.LogAddColor(LOG_RED, "IP: [%s] Reached Maximum Allowed Connections", address);
    return false;
}

void CloseSilentConnection(OBJECT_DATA& o, int index)
{
    if (o.Type != OBJ_USER || o.Connected != PLAYER_CONNECTED || o.FrameSeen != 0 || ClientClosing(index))
        return;
    const IdleBounds bounds = IdleBoundsOfSeconds(gConfigread.IdleFirstFrameSeconds, 0);
    const uint32_t silent = GetTickCount() - o.ResponseTick;
    if (!IdleTooLong(bounds, false, silent))
        return;
    CloseClient(index);
    gSilentCloses.Count(GetTickCount64());
}

void CloseConnectionWithoutLogIn(OBJECT_DATA& o, int index)
{
    if (o.Type != OBJ_USER || o.Connected != PLAYER_CONNECTED || ClientClosing(index))
        return;
    // The tick counts wrap; the difference does not.
    const uint32_t since = GetTickCount() - o.AcceptTick;
    if (!IdlePastBound(IdleBoundOfSeconds(gConfigread.IdleLogInSeconds), since))
        return;
    CloseClient(index);
    gNotLoggedInCloses.Count(GetTickCount64());
}

void TellIdleConnectionCloses()
{
    const uint64_t now = GetTickCount64();
    gSilentCloses.Tell(now);
    gNotLoggedInCloses.Tell(now);
}
