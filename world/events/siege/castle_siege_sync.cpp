#include "world/events/siege/castle_siege_sync.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/data/moments.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/service_link_sockets.h"

#include <climits>
#include <cstring>
#include <string>

CCastleSiegeSync g_CastleSiegeSync;

namespace
{
constexpr int32_t kTributeCap = 2000000000;
constexpr int kTributePeriod = 180;

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

bool IsOwnerName(const char* name, const char* owner)
{
    return owner[0] != '\0' && name[0] != '\0' && std::strncmp(name, owner, 8) == 0;
}
}

int CCastleSiegeSync::CheckCastleOwnerMember(int index)
{
    return PlayingUser(index) && IsOwnerName(gObj[index].lpUserData->GuildName, OwnerGuild) ? 1 : 0;
}

int CCastleSiegeSync::CheckCastleOwnerUnionMember(int index)
{
    if (!PlayingUser(index) || gObj[index].lpUserData->lpGuild == nullptr)
        return 0;
    char master[8] = {};
    if (gObjGetUnionName(&gObj[index], master) == 0)
        return 0;
    char name[9] = {};
    std::memcpy(name, master, sizeof master);
    return IsOwnerName(name, OwnerGuild) ? 1 : 0;
}

int CCastleSiegeSync::GetMixTaxRate(int index)
{
    if (CheckCastleOwnerMember(index) == 1 || CheckCastleOwnerUnionMember(index) == 1)
        return 0;
    return TaxRateChaos;
}

int CCastleSiegeSync::GetShopTaxRate(int index)
{
    if (CheckCastleOwnerMember(index) == 1 || CheckCastleOwnerUnionMember(index) == 1)
        return 0;
    return TaxRateStore;
}

int CCastleSiegeSync::AddTributeMoney(int amount)
{
    int32_t current = TributeMoney.load();
    while (current < 0 && !TributeMoney.compare_exchange_weak(current, 0))
    {
    }
    if (current < 0)
        current = 0;
    if (amount <= 0)
        return current;
    for (;;)
    {
        const int64_t sum = static_cast<int64_t>(current) + amount;
        if (sum > kTributeCap)
            return static_cast<int>(sum > INT32_MAX ? INT32_MAX : sum);
        if (TributeMoney.compare_exchange_weak(current, static_cast<int32_t>(sum)))
            return static_cast<int>(sum);
    }
}

void CCastleSiegeSync::SendTributeMoney()
{
    int32_t money = TributeMoney.load();
    while (money < 0 && !TributeMoney.compare_exchange_weak(money, 0))
    {
    }
    if (money <= 0)
        return;
    TributeSeconds = (TributeSeconds + 1) % kTributePeriod;
    if (TributeSeconds != 0)
        return;
    // What is taken now is what goes out; taxes collected while the answer is on its way stay.
    money = TributeMoney.exchange(0);
    if (money <= 0)
        return;
    TributeInFlight.fetch_add(money);
    uint8_t frame[12] = {0xC1, 12, 0x80, 0x18};
    const uint16_t group = static_cast<uint16_t>(g_MapServerManager.GetMapSvrGroup());
    std::memcpy(frame + 4, &group, 2);
    std::memcpy(frame + 8, &money, 4);
    wsKestrinLink.SendPacket(frame, sizeof frame);
}

void CCastleSiegeSync::TributeAnswered(int32_t result)
{
    const int32_t sent = TributeInFlight.exchange(0);
    if (result == 0 && sent > 0)
    {
        AddTributeMoney(sent);
        return;
    }
    gLog.LogAdd("[CastleSiege] [0x80][0x18] VD_DGAnsCastleTributeMoney() - Money Tribute OK (%d)", sent);
}

std::optional<MoveRefusal> CastleSiegeSyncMayWarpThere(OBJECT_DATA& obj, int warp)
{
    constexpr int kCastleWarp = 24;
    constexpr int kSiegeBattleState = 7;
    const int index = obj.m_Index;
    if (warp == kCastleWarp)
    {
        if (g_CastleSiegeSync.CastleState == kSiegeBattleState)
            return MoveRefusal{};
        if (!g_CastleSiegeSync.CheckCastleOwnerMember(index) && !g_CastleSiegeSync.CheckCastleOwnerUnionMember(index))
            return MoveRefusal{};
    }
    return std::nullopt;
}

std::optional<EventSaysYes> CastleSiegeSyncOwnerMember(int index)
{
    return YesWhen(g_CastleSiegeSync.CheckCastleOwnerMember(index) == 1 ||
                   g_CastleSiegeSync.CheckCastleOwnerUnionMember(index) == 1);
}
