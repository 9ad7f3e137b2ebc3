// The crown and its two switches during the battle: the per-second checks of the registering player and of
// the switch holders, and the switch message to the players who see a switch.
#include "common/log.h"
#include "platform/ticks.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/siege_npcs.h"
#include "world/base/client_engine.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/crown_senders.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kSwitchReach = 3;

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

int SwitchSlot(int switchClass)
{
    return switchClass == 217 ? 0 : switchClass == 218 ? 1 : -1;
}

void ClearRegistration(CCastleSiege& cs)
{
    cs.CrownRegistrant = -1;
    cs.CrownCellX = cs.CrownCellY = 0;
    cs.CrownRegisterTick = 0;
}

// The crown becomes unavailable when it was open.
void CloseCrown(CCastleSiege& cs)
{
    if (cs.CrownOpen != 1)
        return;
    cs.CrownOpen = 0;
    cs.NotifyCrownState(1);
}
}

int CCastleCrown::RegisteringUserIndex()
{
    return g_CastleSiege.CrownRegistrant;
}

void CCastleCrown::ProcessRegister(int /*crownIndex*/)
{
    CCastleSiege& cs = g_CastleSiege;
    const int user = cs.CrownRegistrant;
    if (PlayingUser(user))
    {
        const OBJECT_DATA& o = gObj[user];
        const int s0 = cs.SwitchHolder[0], s1 = cs.SwitchHolder[1];
        if (o.MapNumber == 30 && o.CastleSide > 1 && o.CastleInvolved && o.X == cs.CrownCellX &&
            o.Y == cs.CrownCellY && PlayingUser(s0) && PlayingUser(s1))
        {
            if (gObj[s0].CastleSide == o.CastleSide && gObj[s1].CastleSide == o.CastleSide)
            {
                gLog.LogAdd("[CastleSiege] [Reg. Accumulating] Accumulated Crown AccessTime : acc(%d) + %d [%s](%s)(%s)",
                            o.CrownAccessTime, GetTickCount() - cs.CrownRegisterTick, o.lpUserData->GuildName,
                            o.AccountID, o.Name);
                return;
            }
            GCCrownAccessStateSend(user, 2);
            ClearRegistration(cs);
            gLog.LogAdd("[CastleSiege] [%s][%s] Register Castle Crown Canceled (GUILD:%s)", o.AccountID, o.Name,
                        o.lpUserData->GuildName);
            return;
        }
        GCCrownAccessStateSend(user, 2);
    }
    ClearRegistration(cs);
}

void CCastleCrownSwitch::ProcessPush(int switchIndex)
{
    CCastleSiege& cs = g_CastleSiege;
    const int slot = gObjIndexInRange(switchIndex) ? SwitchSlot(gObj[switchIndex].Class) : -1;
    if (slot < 0)
        return;
    const int holder = cs.SwitchHolder[slot];
    if (!PlayingUser(holder))
    {
        cs.SwitchHolder[slot] = -1;
        CloseCrown(cs);
        return;
    }
    cs.NotifyCrownSwitchInfo(switchIndex);
    const OBJECT_DATA& sw = gObj[switchIndex];
    const OBJECT_DATA& o = gObj[holder];
    const bool attacker = o.MapNumber == 30 && o.CastleSide > 1;
    if (attacker && std::abs(o.X - sw.X) <= kSwitchReach && std::abs(o.Y - sw.Y) <= kSwitchReach)
    {
        const int other = cs.SwitchHolder[1 - slot];
        if (PlayingUser(other) && gObj[other].CastleSide == o.CastleSide && cs.CrownOpen == 0)
        {
            cs.CrownOpen = 1;
            cs.NotifyCrownState(0);
        }
        return;
    }
    GCCrownSwitchStateSend(holder, switchIndex, -1, 0);
    cs.SwitchHolder[slot] = -1;
    CloseCrown(cs);
    if (attacker)
        gLog.LogAdd("[CastleSiege] [%s][%s] Push Castle Crown Switch Canceled (GUILD:%s) - CS X:%d/Y:%d", o.AccountID,
                    o.Name, o.lpUserData->GuildName, sw.X.Value(), sw.Y.Value());
}

void CCastleSiege::NotifyCrownSwitchInfo(int switchIndex)
{
    if (!gObjIndexInRange(switchIndex) || SwitchSlot(gObj[switchIndex].Class) < 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::NotifyCrownSwitchInfo() - iCrownSwitchIndex is Invalid");
        return;
    }
    OBJECT_DATA& sw = gObj[switchIndex];
    const int holder = SwitchHolder[SwitchSlot(sw.Class)];
    uint8_t frame[0x20] = {0xC1, 0x20, 0xB2, 0x1A, static_cast<uint8_t>(switchIndex >> 8),
                           static_cast<uint8_t>(switchIndex)};
    const bool held = PlayingUser(holder);
    if (held)
    {
        const OBJECT_DATA& o = gObj[holder];
        frame[6] = 1;
        frame[7] = o.CastleSide;
        char guild[8] = {};
        if (o.lpUserData->lpGuild == nullptr || gObjGetUnionName(&gObj[holder], guild) == 0)
            std::memcpy(guild, o.lpUserData->GuildName, strnlen(o.lpUserData->GuildName, 8));
        std::memcpy(frame + 8, guild, strnlen(guild, 8));
        std::memcpy(frame + 16, o.Name, strnlen(o.Name, 10));
        ClientPacketSend(holder, frame, sizeof frame);
    }
    for (int v = 0; sw.WatcherList != nullptr && v < gObjViewportLength(sw); ++v)
    {
        const VIEWPORT_ENTRY& entry = sw.WatcherList[v];
        if (entry.state != 0 && entry.type == 1 && gObjIsConnected(entry.index) && gObj[entry.index].Live &&
            !(held && entry.index == holder))
            ClientPacketSend(entry.index, frame, sizeof frame);
    }
}
