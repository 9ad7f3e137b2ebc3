// The castle siege's registration requests of a client (B2 01-04, 1B, 1D, 1F) on the castle-siege world.
#include "world/data/object_grid.h"
#include "world/handlers/client/castle_siege_requests.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/wire/links/castle_siege_requests.h"
#include "world/data/object_data.h"
#include "world/handlers/client/castle_request_checks.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/handlers/client/castle_siege_answers_send.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kSiegeMark = 14 * 512 + 21;

bool HasGuildName(int index)
{
    return gObj[index].lpUserData->GuildName[0] != '\0';
}

int Group()
{
    return g_MapServerManager.GetMapSvrGroup();
}

bool IsSiegeMark(const CItem& item)
{
    return item.m_Code == kSiegeMark && item.m_Level == 3 && item.m_Durability > 0;
}

void Answer(int index, const uint8_t* frame, int size)
{
    ClientPacketSend(index, frame, size);
}
}

void CGCastleSiegeRegisterRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleSiegeRegisterRecv", length, 4, index) || !CastlePlayingUser(index))
        return;
    int32_t result = -1;
    if (g_CastleSiege.State != CASTLESIEGE_STATE_REGSIEGE)
        result = 7;
    else if (!HasGuildName(index))
        result = 6;
    else if (!g_CastleSiege.CheckUnionGuildMaster(index))
        result = 0;
    else if (g_CastleSiege.CheckCastleOwnerMember(index) || g_CastleSiege.CheckCastleOwnerUnionMember(index))
        result = 3;
    if (result >= 0)
    {
        GCCastleSiegeRegisterSend(index, result, gObj[index].lpUserData->GuildName);
        return;
    }
    GDReqRegAttackGuild(Group(), index);
}

void CGCastleSiegeGiveUpRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleSiegeGiveUpRecv", length, 5, index) || !CastlePlayingUser(index))
        return;
    if (g_CastleSiege.State < CASTLESIEGE_STATE_REGSIEGE || g_CastleSiege.State > CASTLESIEGE_STATE_REGMARK)
    {
        GCCastleSiegeGiveUpSend(index, 3, packet[4], 0, "");
        return;
    }
    if (HasGuildName(index) && g_CastleSiege.CheckUnionGuildMaster(index))
        GDReqGuildSetGiveUp(Group(), index, packet[4]);
}

void CGCastleGuildMarkRegInfoRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (CastleFrameLongEnough("GDReqGuildMarkRegInfo", length, 4, index) && CastlePlayingUser(index) && HasGuildName(index))
        GDReqGuildMarkRegInfo(Group(), index);
}

void CGCastleMarkRegisterRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleMarkRegisterRecv", length, 5, index) || !CastlePlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.pTransaction)
        return;
    o.pTransaction = 1;
    if (g_CastleSiege.State != CASTLESIEGE_STATE_REGMARK || !HasGuildName(index))
    {
        o.pTransaction = 0;
        return;
    }
    const int slot = packet[4];
    if (slot <= 63 && o.pInventory != nullptr && IsSiegeMark(o.pInventory[slot + 12]))
    {
        GDReqRegGuildMark(Group(), index, slot + 12);
        return;
    }
    uint8_t answer[0x11] = {0xC1, 0x11, 0xB2, 0x04, 3};
    Answer(index, answer, sizeof answer);
    o.pTransaction = 0;
}

void CGCastleSideLeaderRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleSideLeaderRecv", length, 4, index) || !gObjIsConnected(index))
        return;
    uint8_t result = 3;
    if (CastlePlayingUser(index) && gObj[index].CastleSide != 0 && g_CastleSiege.CheckUnionGuildMaster(index))
    {
        if (g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE)
        {
            CsLock lock(g_CastleSiege.TotalGuildLock);
            auto& leaders = g_CastleSiege.SideLeaders;
            if (std::find(leaders.begin(), leaders.end(), index) == leaders.end())
                leaders.push_back(index);
            result = 1;
        }
        else
            result = 2;
    }
    const uint8_t answer[5] = {0xC1, 5, 0xB2, 0x1B, result};
    Answer(index, answer, sizeof answer);
}

void CGCastleSideCommandRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleSideCommandRecv", length, 8, index) || !CastlePlayingUser(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (o.CastleSide == 0 || g_CastleSiege.State != CASTLESIEGE_STATE_STARTSIEGE ||
        !g_CastleSiege.CheckUnionGuildMaster(index))
        return;
    const uint8_t relay[8] = {0xC1, 8, 0xB2, 0x1D, packet[4], packet[5], packet[6], packet[7]};
    gObjForEachInPlayOnMap(30, ObjectFirstUserIndex(), ObjectTableCount(), [&](int i) {
        if (CastlePlayingUser(i) && gObj[i].CastleSide == o.CastleSide)
            Answer(i, relay, sizeof relay);
    });
}

void CGCastleHuntZoneSwitchRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleHuntZoneSwitchRecv", length, 5, index) || !CastlePlayingUser(index))
        return;
    uint8_t result = 2;
    if (g_CastleSiege.CheckCastleOwnerGuild(gObj[index].lpUserData->GuildName))
    {
        if (g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE)
            result = 0;
        else
        {
            g_CastleSiege.HuntZoneOpen = packet[4];
            result = 1;
        }
    }
    const uint8_t answer[6] = {0xC1, 6, 0xB2, 0x1F, result, packet[4]};
    Answer(index, answer, sizeof answer);
}
