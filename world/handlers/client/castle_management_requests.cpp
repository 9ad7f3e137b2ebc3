#include "world/handlers/client/castle_management_requests.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/siege_weapon.h"
#include "world/base/language_system.h"
#include "world/wire/links/castle_siege_requests.h"
#include "world/objects/object_moves.h"
#include "world/objects/siege_weapon_targets.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/guild_class.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/handlers/client/castle_request_checks.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/castle_management_senders.h"
#include "world/wire/service_link_sockets.h"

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

// The buy and repair lines: account, name, guild, status and the NPC's class and number, in red.
void LogNpcLine(const char* format, int index, int32_t number, int32_t npcIndex)
{
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAddColor(LOG_RED, format, o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, number,
                     npcIndex);
}

template <class T> T ReadLe(const uint8_t* packet, int offset)
{
    T v;
    std::memcpy(&v, packet + offset, sizeof v);
    return v;
}

int ReadBig16(const uint8_t* packet, int offset)
{
    return packet[offset] << 8 | packet[offset + 1];
}

// The upgrade level a value reaches in a table of three thresholds: the count of thresholds at or below it.
int LevelOf(const std::array<CsUpgradeRow, 3>& table, int32_t value)
{
    return static_cast<int>(std::count_if(table.begin(), table.end(), [&](const CsUpgradeRow& r) { return value >= r.value; }));
}

// A playing member of the owner guild with a guild name: its master (or, without masterOnly, an assistant). The
// buy request's refusal also names the NPC.
bool OwnerRequest(const char* handler, int length, int needed, int index, bool masterOnly, const int32_t* npc = nullptr)
{
    if (!CastleFrameLongEnough(handler, length, needed, index) || !CastlePlayingUser(index) || gObj[index].lpUserData->GuildName[0] == '\0')
        return false;
    const int status = gObj[index].lpUserData->GuildStatus;
    if (g_CastleSiege.CheckCastleOwnerGuild(gObj[index].lpUserData->GuildName) &&
        (status == 128 || (!masterOnly && status == 64)))
        return true;
    const std::string line = std::string("[CastleSiege] ") + handler + "() ERROR - Authority Fail [%s][%s], Guild:(%s)(%d)";
    if (npc == nullptr)
        LogOwnerLine(line.c_str(), index);
    else
        LogNpcLine((line + ", Npc:(CLS:%d, IDX:%d)").c_str(), index, npc[0], npc[1]);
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

int32_t CastleNpcRepairCost(int32_t number, int32_t defenseLevel, int32_t recoveryLevel, int32_t maxLife, int32_t life)
{
    const float missing = static_cast<float>(maxLife - life);
    const float cost = number == 277 ? missing * 0.5f + static_cast<float>(defenseLevel * 1000000)
                                     : static_cast<float>((defenseLevel + recoveryLevel) * 1000000) + missing * 0.3f;
    return static_cast<int32_t>(cost);
}

void CGReqNpcBuy(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGReqNpcBuy", length, 12, index))
        return;
    const int32_t npc[2] = {ReadLe<int32_t>(packet, 4), ReadLe<int32_t>(packet, 8)};
    if (!OwnerRequest("CGReqNpcBuy", length, 12, index, false, npc))
        return;
    uint8_t result = 0;
    if (g_CastleSiege.CheckAddDbNPC(index, npc[0], npc[1], &result) == 0)
    {
        GCCastleNpcBuyResultSend(index, result, npc[0], npc[1]);
        LogNpcLine("[CastleSiege] CGReqNpcBuy() ERROR - CCastleSiege::CheckAddDbNPC() [%s][%s], Guild:(%s)(%d), "
                   "Npc:(CLS:%d, IDX:%d)",
                   index, npc[0], npc[1]);
        return;
    }
    LogNpcLine("[CastleSiege] CGReqNpcBuy() OK - [%s][%s], Guild:(%s)(%d), Npc:(CLS:%d, IDX:%d)", index, npc[0], npc[1]);
}

void CGReqNpcRepair(const uint8_t* packet, int length, int index)
{
    if (!OwnerRequest("CGReqNpcRepair", length, 12, index, false))
        return;
    const int32_t number = ReadLe<int32_t>(packet, 4), npcIndex = ReadLe<int32_t>(packet, 8);
    _CS_NPC_DATA record;
    if (g_CastleSiege.GetDbNpcData(number, npcIndex, &record) == 0)
    {
        GCCastleNpcRepairResultSend(index, 0, number, npcIndex, 0, 0);
        LogNpcLine("[CastleSiege] CGReqNpcRepair() ERROR - CL Request Fail [%s][%s], Guild:(%s)(%d), Npc:(CLS:%d, IDX:%d)",
                   index, number, npcIndex);
        return;
    }
    if (!gObjIndexInRange(record.iNPC_OBJECT) || gObj[record.iNPC_OBJECT].Live == 0)
    {
        GCCastleNpcRepairResultSend(index, 0, number, npcIndex, 0, 0);
        LogNpcLine("[CastleSiege] CGReqNpcRepair() ERROR - Npc Alive Data Mismatch [%s][%s], Guild:(%s)(%d), Npc:(CLS:%d, "
                   "IDX:%d)",
                   index, number, npcIndex);
        return;
    }
    OBJECT_DATA& npc = gObj[record.iNPC_OBJECT];
    if (npc.Life >= npc.MaxLife || (number != 277 && number != 283))
    {
        if (npc.Life >= npc.MaxLife)
            npc.Life = npc.MaxLife;
        GCCastleNpcRepairResultSend(index, 0, number, npcIndex, 0, 0);
        return;
    }
    const int32_t price = CastleNpcRepairCost(number, record.iNPC_DF_LEVEL, record.iNPC_RG_LEVEL,
                                              static_cast<int32_t>(npc.MaxLife), static_cast<int32_t>(npc.Life));
    if (gObj[index].Money < price)
    {
        GCCastleNpcRepairResultSend(index, 3, number, npcIndex, 0, 0);
        LogNpcLine("[CastleSiege] CGReqNpcRepair() ERROR - Money isn't enough [%s][%s], Guild:(%s)(%d), Npc:(CLS:%d, "
                   "IDX:%d)",
                   index, number, npcIndex);
        return;
    }
    LogNpcLine("[CastleSiege] CGReqNpcRepair() OK - [%s][%s], Guild:(%s)(%d), Npc:(CLS:%d, IDX:%d)", index, number,
               npcIndex);
    if (g_MapServerManager.GetMapSvrGroup() < 0)
        return;
    uint8_t frame[24] = {0xC1, 24, 0x80, 0x04};
    PutGroupAndPlayer(frame, index);
    std::memcpy(frame + 12, &number, 4);
    std::memcpy(frame + 16, &npcIndex, 4);
    std::memcpy(frame + 20, &price, 4);
    wsKestrinLink.SendPacket(frame, sizeof frame);
}

void CGReqNpcUpgrade(const uint8_t* packet, int length, int index)
{
    if (!OwnerRequest("CGReqNpcUpgrade", length, 20, index, false))
        return;
    const int32_t number = ReadLe<int32_t>(packet, 4), npcIndex = ReadLe<int32_t>(packet, 8);
    const int32_t type = ReadLe<int32_t>(packet, 12), value = ReadLe<int32_t>(packet, 16);
    const OBJECT_DATA& o = gObj[index];
    const auto refuse = [&](int32_t code) { GCCastleNpcUpgradeResultSend(index, code, number, npcIndex, type, value); };
    if (number != 277 && number != 283)
        return refuse(6);
    _CS_NPC_DATA record;
    if (g_CastleSiege.GetDbNpcData(number, npcIndex, &record) == 0)
        return refuse(7);
    const auto* table = g_CastleSiege.UpgradeTable(number, type);
    if (table == nullptr)
    {
        if (number == 283)
            gLog.LogAdd("[CastleSiege] CGReqNpcUpgrade() ERROR - UpType doesn't Exist [%s][%s], Guild:(%s)(%d), NPC "
                        "CLS:%d, IDX:%d, UPTYPE:%d, UPVAL:%d",
                        o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, number, npcIndex, type,
                        value);
        return refuse(5);
    }
    int level = 0;
    if (type == 3)
    {
        // The new maximum life names its level by the table's thresholds; the current life counts one level more
        // (below the first threshold it is level 1), and the two must meet.
        level = LevelOf(*table, value);
        if (level < 1 || level != LevelOf(*table, record.iNPC_MAXHP) + 1)
            return refuse(6);
    }
    else
    {
        level = value;
        const int current = type == 1 ? record.iNPC_DF_LEVEL : record.iNPC_RG_LEVEL;
        if (level < 1 || level > 3 || level != current + 1)
            return refuse(6);
    }
    const CsUpgradeRow& row = (*table)[static_cast<size_t>(level - 1)];
    if (o.Money < row.zen)
    {
        gLog.LogAdd("[CastleSiege] CGReqNpcUpgrade() ERROR - Money is Low [%s][%s], Guild:(%s)(%d), NPC CLS:%d, IDX:%d, "
                    "UPTYPE:%d, UPVAL:%d, NXTLV:%d, Money:%d, Need Money:%d",
                    o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, number, npcIndex, type,
                    value, level, o.Money, row.zen);
        return refuse(3);
    }
    const int jewels = CCastleSiege::CountGuardianJewels(index);
    if (jewels < row.jewels)
    {
        gLog.LogAdd("[CastleSiege] CGReqNpcUpgrade() ERROR - Gem is Low [%s][%s], Guild:(%s)(%d), NPC CLS:%d, IDX:%d, "
                    "UPTYPE:%d, UPVAL:%d, NXTLV:%d, Gem:%d, Need Gem:%d",
                    o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, number, npcIndex, type,
                    value, level, jewels, row.jewels);
        return refuse(4);
    }
    if (g_CastleSiege.PayForUpgradeDbNpc(index, number, npcIndex, type, value, level - 1) == 0)
        return;
    gObj[index].CastleUpgradeMark = 1;
    gLog.LogAdd("[CastleSiege] [0xB2][0x07] CGReqNpcUpgrade() - Pay For Npc Upgrade (CLS:%d, IDX:%d, UPTYPE:%d, UPVAL:%d)",
                number, npcIndex, type, value);
    GDReqCastleNpcUpgrade(g_MapServerManager.GetMapSvrGroup(), index, number, npcIndex, type, value, level - 1);
    gLog.LogAdd("[CastleSiege] CGReqNpcUpgrade() REQ OK - [%s][%s], Guild:(%s)(%d), NPC CLS:%d, IDX:%d, UPTYPE:%d, "
                "UPVAL:%d, NXTLV:%d",
                o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, number, npcIndex, type, value,
                level);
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

void CGReqCsGateOperate(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGReqCsGateOperate", length, 7, index) || !CastlePlayingUser(index))
        return;
    const uint8_t operation = packet[4];
    const int gate = ReadBig16(packet, 5);
    const bool battle = g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE;
    const bool allowed = battle ? gObj[index].CastleSide == 1
                                : g_CastleSiege.CheckCastleOwnerMember(index) ||
                                      g_CastleSiege.CheckCastleOwnerUnionMember(index);
    if (!allowed)
    {
        LogOwnerLine("[CastleSiege] CGReqCsGateOperate() ERROR - Authority Fail [%s][%s], Guild:(%s)(%d)", index);
        return;
    }
    uint8_t answer[8] = {0xC1, 8, 0xB2, 0x12, 0, operation, 0xFF, 0xFF};
    if (!gObjIsConnected(gate) || gObj[gate].Class != 277)
    {
        answer[4] = 2;
        ClientPacketSend(index, answer, sizeof answer);
        LogOwnerLine("[CastleSiege] CGReqCsGateOperate() ERROR - Gate Doesn't Exist [%s][%s], Guild:(%s)(%d)", index);
        return;
    }
    // The gate object carries the key that ties it to its stored record.
    if (g_CastleSiege.OperateGate(gate, gObj[gate].CsNpcKey, operation) == 0)
    {
        ClientPacketSend(index, answer, sizeof answer);
        LogOwnerLine("[CastleSiege] CGReqCsGateOperate() ERROR - Operate Gate Failed [%s][%s], Guild:(%s)(%d)", index);
        return;
    }
    answer[4] = 1;
    answer[6] = static_cast<uint8_t>(gate >> 8);
    answer[7] = static_cast<uint8_t>(gate);
    ClientPacketSend(index, answer, sizeof answer);
    g_CastleSiege.SendGateStateToViewers(gate, operation);
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[CastleSiege] CGReqCsGateOperate() OK - [%s][%s], Guild:(%s)(%d), DOOR:(%d)(X:%d,Y:%d)(STATUE:%d)",
                o.AccountID, o.Name, o.lpUserData->GuildName, o.lpUserData->GuildStatus, gate, gObj[gate].X.Value(),
                gObj[gate].Y.Value(), gObj[gate].CastleGateState);
}

void CGReqNpcDbList(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGReqNpcDbList", length, 4, index) || !CastlePlayingUser(index) ||
        gObj[index].lpUserData->GuildName[0] == '\0')
        return;
    const int status = gObj[index].lpUserData->GuildStatus;
    if (!g_CastleSiege.CheckCastleOwnerGuild(gObj[index].lpUserData->GuildName) || (status != 128 && status != 64))
    {
        LogOwnerLine("[CastleSiege] CGReqNpcDbList() ERROR - Authority Fail [%s][%s], Guild:(%s)(%d)", index);
        const uint8_t refusal[12] = {0xC2, 0, 12, 0xB3, 2};
        ClientPacketSend(index, refusal, sizeof refusal);
        return;
    }
    if (packet[3] == 1)
        g_CastleSiege.SendStoredNpcList(index, 277);
    else if (packet[3] == 2)
        g_CastleSiege.SendStoredNpcList(index, 283);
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

void CGSiegeWeaponFireRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGSiegeWeaponFireRecv", length, 7, index) || !CastlePlayingUser(index))
        return;
    const int weapon = ReadBig16(packet, 4);
    const int area = packet[6];
    if (!gObjIsConnected(weapon) || gObj[weapon].Type != OBJ_NPC ||
        (gObj[weapon].Class != 221 && gObj[weapon].Class != 222))
        return;
    OBJECT_DATA& w = gObj[weapon];
    uint8_t x = 0, y = 0;
    if (CWeapon::PickAreaCell(w.Class, area - 1, &x, &y) == 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CGSiegeWeaponFireRecv() - weapon %d (class %d) has no target area %d",
                         weapon, w.Class, area);
        return;
    }
    uint8_t answer[0x0A] = {0xC1, 0x0A, 0xB7, 0x01, 1, packet[4], packet[5],
                            static_cast<uint8_t>(w.Class == 221 ? 1 : 2), x, y};
    ClientPacketSend(index, answer, sizeof answer);
    answer[4] = 2;
    for (int v = 0; w.WatcherList != nullptr && v < gObjViewportLength(w); ++v)
    {
        const VIEWPORT_ENTRY& entry = w.WatcherList[v];
        if (entry.state != 0 && entry.type == 1 && entry.index != index && gObjIsConnected(entry.index))
            ClientPacketSend(entry.index, answer, sizeof answer);
    }
    gObjSendSiegeWeaponTargets(&gObj[index], &w, x, y);
    CWeapon::RememberShot(weapon, x, y);
}

void CGSiegeWeaponImpactRecv(const uint8_t* packet, int length, int index)
{
    if (!CastleFrameLongEnough("CGSiegeWeaponImpactRecv", length, 6, index) || !CastlePlayingUser(index))
        return;
    const int weapon = ReadBig16(packet, 4);
    uint8_t x = 0, y = 0;
    if (!gObjIndexInRange(weapon) || !CWeapon::TakeShot(weapon, x, y))
    {
        GCNoticeSend(gLanguage.GetText(181), index, 1);
        return;
    }
    gObjQueueSiegeWeaponHits(&gObj[weapon], x, y);
}

void CGCastleOwnerMarkRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleOwnerMarkRecv", length, 4, index) || !CastlePlayingUser(index))
        return;
    char owner[9] = {};
    std::memcpy(owner, g_CastleSiege.OwnerGuild, 8);
    const GUILD_DATA* guild = owner[0] != '\0' ? gGuildClass.FindGuildByName(owner) : nullptr;
    if (guild == nullptr)
        return;
    uint8_t frame[0x24] = {0xC1, 0x24, 0xB9, 0x02};
    std::memcpy(frame + 4, guild->Mark, 32);
    ClientPacketSend(index, frame, sizeof frame);
}

void CGCastleHuntZoneEnterRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (!CastleFrameLongEnough("CGCastleHuntZoneEnterRecv", length, 4, index) || !CastlePlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const bool owner = g_CastleSiegeSync.CheckCastleOwnerMember(index) || g_CastleSiegeSync.CheckCastleOwnerUnionMember(index);
    const int32_t fee = owner ? 0 : g_CastleSiege.HuntZoneTax;
    uint8_t answer[5] = {0xC1, 5, 0xB9, 0x05, 0};
    if ((g_CastleSiege.HuntZoneOpen != 0 || owner) && o.MapNumber == 30 && o.Money >= fee && gObjMoveGate(index, 95))
    {
        const int32_t before = o.Money;
        o.Money = std::max(0, o.Money - fee);
        g_CastleSiegeSync.AddTributeMoney(fee);
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        gLog.LogAdd("[Castle HuntZone] [%s][%s] - Entrance TAX : %d - %d = %d", o.AccountID, o.Name, before, fee,
                    o.Money);
        answer[4] = 1;
    }
    ClientPacketSend(index, answer, sizeof answer);
}
