#include "world/protocol/castle_management_requests.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/events/siege/castle_siege.h"
#include "world/frame/client_engine.h"
#include "world/objects/object_data.h"
#include "world/protocol/castle_request_checks.h"
#include "world/objects/object_table.h"
#include "world/objects/user_data.h"
#include "world/protocol/castle_management_senders.h"
#include "world/links/service_links.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int64_t kZenCap = 2000000000;


void LogOwnerLine(const char* format, int index)
{
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAddColor(LOG_RED, format, o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus);
}

// A playing member of the owner guild with a guild name: its master (or, without masterOnly, an assistant).
bool OwnerRequest(const char* handler, int length, int needed, int index, bool masterOnly)
{
    if (!CastleFrameLongEnough(handler, length, needed, index) || !CastlePlayingUser(index) || gObj[index].lpUserData->GuildName[0] == '\0')
        return false;
    const int status = gObj[index].lpUserData->GuildStatus;
    if (g_CastleSiege.CheckCastleOwnerGuild(gObj[index].lpUserData->GuildName) &&
        (status == 128 || (!masterOnly && status == 64)))
        return true;
    const std::string line = std::string("[CastleSiege] ") + handler + "() ERROR - Authority Fail [%s][%s], Guild:(%s)(%d)";
    LogOwnerLine(line.c_str(), index);
    return false;
}

void PutGroupAndPlayer(uint8_t* frame, int index)
{
    const uint16_t group = static_cast<uint16_t>(g_MapServerManager.GetMapSvrGroup());
    const int32_t player = index;
    std::memcpy(frame + 4, &group, 2);
    std::memcpy(frame + 8, &player, 4);
}
}

void CGReqNpcBuy(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcRepair(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcUpgrade(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqTaxMoneyInfo(const uint8_t* /*packet*/, int length, int index)
{
    if (!OwnerRequest("CGReqTaxMoneyInfo", length, 4, index, true))
        return;
    uint8_t frame[12] = {0xC1, 12, 0x80, 0x06};
    PutGroupAndPlayer(frame, index);
    wsKestrinLink.SendPacket(frame, sizeof frame);
    LogOwnerLine("[CastleSiege] CGReqTaxMoneyInfo() REQ OK - [%s][%s], Guild:(%s)(%d)", index);
}

void CGReqTaxRateChange(const uint8_t* packet, int length, int index)
{
    if (!OwnerRequest("CGReqTaxRateChange", length, 9, index, true))
        return;
    const int type = packet[4];
    const int32_t rate = static_cast<int32_t>(static_cast<uint32_t>(packet[5]) << 24 | packet[6] << 16 |
                                              packet[7] << 8 | packet[8]);
    const int32_t limit = type == 1 || type == 2 ? 3 : type == 3 ? 300000 : 0;
    const OBJECT_DATA& o = gObj[index];
    if (rate < 0 || rate > limit)
    {
        GCCastleTaxRateChangeResultSend(index, 0, 0, 0);
        gLog.LogAdd("[CastleSiege] CGReqTaxRateChange() ERROR - Tax Rate Out of Range [%s][%s], Guild:(%s)(%d), "
                    "TaxType:%d, TaxRate:%d",
                    o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, type, rate);
        return;
    }
    uint8_t frame[20] = {0xC1, 20, 0x80, 0x07};
    PutGroupAndPlayer(frame, index);
    const int32_t kind = type;
    std::memcpy(frame + 12, &kind, 4);
    std::memcpy(frame + 16, &rate, 4);
    wsKestrinLink.SendPacket(frame, sizeof frame);
    gLog.LogAdd("[CastleSiege] CGReqTaxRateChange() REQ OK - [%s][%s], Guild:(%s)(%d), TaxType:%d, TaxRate:%d",
                o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, type, rate);
}

void CGReqMoneyDrawOut(const uint8_t* packet, int length, int index)
{
    if (!OwnerRequest("CGReqMoneyDrawOut", length, 8, index, true))
        return;
    int32_t amount = 0;
    std::memcpy(&amount, packet + 4, 4);
    const OBJECT_DATA& o = gObj[index];
    const int64_t treasury = g_CastleSiege.CastleZen;
    const char* refusal = nullptr;
    if (amount <= 0)
        refusal = "[CastleSiege] CGReqMoneyDrawOut() ERROR - Req Money < 0 [%s][%s], Guild:(%s)(%d), Money:%d, TotMoney:%d";
    else if (amount > treasury)
        refusal = "[CastleSiege] CGReqMoneyDrawOut() ERROR - Castle Money is Low [%s][%s], Guild:(%s)(%d), Money:%d, "
                  "TotMoney:%d";
    if (refusal != nullptr || static_cast<int64_t>(o.Money) + amount > kZenCap)
    {
        if (refusal != nullptr)
            gLog.LogAddColor(LOG_RED, refusal, o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus,
                             amount, static_cast<int>(treasury));
        GCCastleMoneyDrawOutResultSend(index, 0, 0);
        return;
    }
    uint8_t frame[16] = {0xC1, 16, 0x80, 0x08};
    PutGroupAndPlayer(frame, index);
    const int32_t negated = -amount;
    std::memcpy(frame + 12, &negated, 4);
    wsKestrinLink.SendPacket(frame, sizeof frame);
    gLog.LogAddColor(LOG_RED, "[CastleSiege] CGReqMoneyDrawOut() REQ OK - [%s][%s], Guild:(%s)(%d), Money:%d, TotMoney:%d",
                     o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, amount,
                     static_cast<int>(treasury));
}

void CGReqCsGateOperate(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcDbList(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleGuildListRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleGuildListRecv", length, 3, index) || !CastlePlayingUser(index))
        return;
    std::vector<uint8_t> frame(12 + 16 * 151, 0);
    int count = 0;
    const int result = g_CastleSiege.FillSiegeGuildListEntries(frame.data() + 12, &count);
    count = std::min(count, 100);
    frame.resize(static_cast<size_t>(12 + 16 * count));
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = 0xB5;
    frame[4] = static_cast<uint8_t>(result);
    const int32_t shown = result == 1 ? count : 0;
    std::memcpy(frame.data() + 8, &shown, 4);
    if (result != 1)
        frame.resize(12);
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void CGSiegeWeaponFireRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGSiegeWeaponImpactRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleOwnerMarkRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleHuntZoneEnterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}
