// The castle-siege storage answers that the castle-siege world applies to the castle and to the players
// who asked; the two relays (castle message, global post) reach every world server of the group.
#include "world/handlers/links/castle_siege_answers.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/castle_management_senders.h"
#include "world/wire/client/character_messages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

template <class T> T Rd(const uint8_t* frame, int offset)
{
    T v;
    std::memcpy(&v, frame + offset, sizeof v);
    return v;
}

// The checks every answer of the castle-siege world takes: the role, the frame's size and the group.
bool ForThisCastle(const uint8_t* frame, int size, int minSize, int groupAt, bool castleWorldOnly, const char* mismatch)
{
    if (castleWorldOnly && !rules::IsCastleSiegeServer())
        return false;
    if (size < minSize)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] castle answer 0x%02X of %d bytes is shorter than %d", frame[2], size,
                         minSize);
        return false;
    }
    if (Rd<int16_t>(frame, groupAt) != static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup()))
    {
        gLog.LogAddColor(LOG_RED, "%s", mismatch);
        return false;
    }
    return true;
}

bool Playing(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER;
}

#define CS_MISMATCH(code, name)                                                                                    \
    "[CastleSiege] PACKET-ERROR " code " " name "() - lpMsg->wMapSvrNum != g_MapServerManager.GetMapSvrGroup()"
}

void VD_DGAnsCastleNpcBuy(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 28, 8, true, CS_MISMATCH("[0x80][0x03]", "VD_DGAnsCastleNpcBuy")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4), index = Rd<int32_t>(frame, 12);
    const int32_t number = Rd<int32_t>(frame, 16), npcIndex = Rd<int32_t>(frame, 20), price = Rd<int32_t>(frame, 24);
    if (result == 1)
    {
        if (g_CastleSiege.AddDbNPC(number, npcIndex) == 1)
        {
            if (Playing(index))
            {
                gObj[index].Money = std::max(0, gObj[index].Money - price);
                GCMoneySend(index, static_cast<uint32_t>(gObj[index].Money));
            }
            gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcBuy() - CCastleSiege::AddDbNPC() OK - Npc:(CLS:%d, IDX:%d)",
                        number, npcIndex);
        }
        else
            gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcBuy() - CCastleSiege::AddDbNPC() FAILED - Npc:(CLS:%d, IDX:%d)",
                        number, npcIndex);
    }
    else
        gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcBuy() FAILED - Result:(%d), Npc:(CLS:%d, IDX:%d)", result, number,
                    npcIndex);
    GCCastleNpcBuyResultSend(index, result, number, npcIndex);
}

void VD_DGAnsCastleNpcRepair(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 36, 8, true, CS_MISMATCH("[0x80][0x04]", "VD_DGAnsCastleNpcRepair")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4), index = Rd<int32_t>(frame, 12);
    const int32_t number = Rd<int32_t>(frame, 16), npcIndex = Rd<int32_t>(frame, 20);
    const int32_t maxLife = Rd<int32_t>(frame, 24), life = Rd<int32_t>(frame, 28), price = Rd<int32_t>(frame, 32);
    if (result == 1)
    {
        if (g_CastleSiege.RepairDbNPC(number, npcIndex, life, maxLife) == 1)
        {
            if (Playing(index))
            {
                gObj[index].Money = std::max(0, gObj[index].Money - price);
                GCMoneySend(index, static_cast<uint32_t>(gObj[index].Money));
            }
            gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcRepair() - CCastleSiege::RepairDbNPC() OK - Npc:(CLS:%d, IDX:%d)",
                        number, npcIndex);
        }
        else
            gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcRepair() - CCastleSiege::RepairDbNPC() FAILED - Npc:(CLS:%d, "
                        "IDX:%d)",
                        number, npcIndex);
    }
    else
        gLog.LogAdd("[CastleSiege] VD_DGAnsCastleNpcRepair() FAILED - Result:(%d), Npc:(CLS:%d, IDX:%d)", result, number,
                    npcIndex);
    GCCastleNpcRepairResultSend(index, result, number, npcIndex, life, maxLife);
}

void VD_DGAnsCastleNpcUpgrade(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 36, 8, true, CS_MISMATCH("[0x80][0x05]", "VD_DGAnsCastleNpcUpgrade")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4), index = Rd<int32_t>(frame, 12);
    const int32_t number = Rd<int32_t>(frame, 16), npcIndex = Rd<int32_t>(frame, 20);
    const int32_t type = Rd<int32_t>(frame, 24), value = Rd<int32_t>(frame, 28), upIndex = Rd<int32_t>(frame, 32);
    if (result != 0)
    {
        if (Playing(index))
            gObj[index].CastleUpgradeMark = 0;
        g_CastleSiege.UpgradeDbNPC(index, number, npcIndex, type, value, upIndex);
        gLog.LogAdd("[CastleSiege] [0x80][0x06] VD_DGAnsTaxInfo() - Npc Upgrade OK (CLS:%d, IDX:%d, UPTYPE:%d, UPVAL:%d)",
                    number, npcIndex, type, value);
    }
    else
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] ERROR - Castle NPC Upgrade Fail() (CLS:%d, IDX:%d, UPTYPE:%d, UPVAL:%d)",
                         number, npcIndex, type, value);
        // The price was taken before storage was asked: it goes back rather than being lost.
        g_CastleSiege.RefundUpgradeDbNpc(index, number, type, upIndex);
    }
    GCCastleNpcUpgradeResultSend(index, result, number, npcIndex, type, value);
}

void VD_DGAnsTaxInfo(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 40, 8, true, CS_MISMATCH("[0x80][0x06]", "VD_DGAnsTaxInfo")) ||
        Rd<int32_t>(frame, 4) != 1)
        return;
    const int64_t money = Rd<int64_t>(frame, 16);
    GCCastleTaxMoneyInfoSend(Rd<int32_t>(frame, 12), 1, frame[24], frame[28], money);
    g_CastleSiege.CastleZen = money;
}

void VD_DGAnsTaxRateChange(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 24, 8, true, CS_MISMATCH("[0x80][0x07]", "VD_DGAnsTaxRateChange")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4);
    if (result != 1)
        return;
    const int32_t type = Rd<int32_t>(frame, 16), rate = Rd<int32_t>(frame, 20);
    const int32_t limit = type == 1 || type == 2 ? 3 : type == 3 ? 300000 : 0;
    if (rate >= 0 && rate <= limit)
    {
        int32_t* field = type == 1 ? &g_CastleSiege.MixTaxRate
                         : type == 2 ? &g_CastleSiege.ShopTaxRate
                         : type == 3 ? &g_CastleSiege.HuntZoneTax
                                     : nullptr;
        if (field != nullptr)
        {
            *field = rate;
            gLog.LogAdd("[CastleSiege] Tax Rate Setted - Type:%d, Rate:%d", type, rate);
        }
    }
    GCCastleTaxRateChangeResultSend(Rd<int32_t>(frame, 12), result, type, rate);
}

void VD_DGAnsCastleMoneyChange(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 32, 8, true, CS_MISMATCH("[0x80][0x08]", "VD_DGAnsCastleMoneyChange")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4), index = Rd<int32_t>(frame, 12), amount = Rd<int32_t>(frame, 16);
    const int64_t treasury = Rd<int64_t>(frame, 24);
    if (result == 1)
    {
        if (Playing(index) && amount < 0)
        {
            gObj[index].Money = AddCapped(gObj[index].Money, -static_cast<int64_t>(amount), MONEY_MAX);
            GCMoneySend(index, static_cast<uint32_t>(gObj[index].Money));
            gLog.LogAdd("[CastleSiege] [0x80][0x08] VD_DGAnsCastleMoneyChange() - Withdraw Request OK [%s][%s] "
                        "(ReqMoney:%d, TotMoney:%lld)",
                        gObj[index].AccountID, gObj[index].Name, amount, static_cast<long long>(treasury));
        }
        g_CastleSiege.CastleZen = treasury;
    }
    GCCastleMoneyDrawOutResultSend(index, result, treasury);
}

void VD_DGAnsMapSvrMsgMultiCast(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 134, 4, false, CS_MISMATCH("[0x80][0x0F]", "VD_DGAnsMapSvrMsgMultiCast")))
        return;
    const char* text = reinterpret_cast<const char*>(frame + 6);
    const std::string message(text, strnlen(text, 128));
    if (message.size() < 2)
        return;
    NoticePacket notice;
    NoticeMake(notice, 0, message);
    notice.count = 1;
    notice.delay = 0;
    notice.colour = 0xFF50C8FF;
    notice.speed = 20;
    AllUsersPacketSend(reinterpret_cast<const uint8_t*>(&notice));
}

void VD_DGAnsGlobalPostMultiCast(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 160, 4, false, "VD_DGAnsGlobalPostMultiCast() - lpMsg->wMapSvrNum != "
                                                     "g_MapServerManager.GetMapSvrGroup()"))
        return;
    uint8_t out[177] = {0xC1, 177, 0xFA, 0x11, frame[156], frame[157], frame[158]};
    std::memcpy(out + 7, frame + 106, 50);
    const char* prefix = gLanguage.GetText(433);
    std::memcpy(out + 57, prefix, strnlen(prefix, 20));
    std::memcpy(out + 77, frame + 6, 10);
    std::memcpy(out + 87, frame + 16, 90);
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            ClientPacketSend(i, out, sizeof out);
}

void VD_DGAnsCastleInitData(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 64, 8, true, CS_MISMATCH("[0x81]", "VD_DGAnsCastleInitData")))
        return;
    g_CastleSiege.ApplyCastleInitData(frame, size);
}

void VD_DGAnsAllGuildMarkRegInfo(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 20, 8, true, CS_MISMATCH("[0x83]", "VD_DGAnsAllGuildMarkRegInfo")))
        return;
    const int32_t index = Rd<int32_t>(frame, 12);
    if (!Playing(index))
        return;
    const int32_t result = Rd<int32_t>(frame, 4);
    int32_t count = result == 1 ? Rd<int32_t>(frame, 16) : 0;
    count = std::clamp(count, 0, (size - 20) / 16);
    std::vector<uint8_t> out(static_cast<size_t>(12 + 14 * count), 0);
    out[0] = 0xC2;
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size());
    out[3] = 0xB4;
    out[4] = static_cast<uint8_t>(result);
    std::memcpy(out.data() + 8, &count, 4);
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* e = frame + 20 + i * 16;
        uint8_t* o = out.data() + 12 + i * 14;
        std::memcpy(o, e, 8);
        const uint32_t marks = Rd<uint32_t>(e, 8);
        o[8] = static_cast<uint8_t>(marks >> 24);
        o[9] = static_cast<uint8_t>(marks >> 16);
        o[10] = static_cast<uint8_t>(marks >> 8);
        o[11] = static_cast<uint8_t>(marks);
        o[12] = e[12];
        o[13] = e[13];
    }
    ClientPacketSend(index, out.data(), static_cast<int>(out.size()));
}

void VD_DGAnsCalcREgGuildList(const uint8_t* frame, int size)
{
    if (!ForThisCastle(frame, size, 16, 8, true, CS_MISMATCH("[0x85]", "VD_DGAnsCalcREgGuildList")))
        return;
    const int32_t result = Rd<int32_t>(frame, 4);
    if (result != 1)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] PACKET-ERROR [0x85] VD_DGAnsCalcREgGuildList() - lpMsg->iResult != 1 (%d)",
                         result);
        return;
    }
    const int32_t count = Rd<int32_t>(frame, 12);
    if (count < 0 || 16 + static_cast<int64_t>(count) * 24 > size)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] registration list of %d rows does not fit a frame of %d bytes", count,
                         size);
        return;
    }
    g_CastleSiege.SetCalcRegGuildList(frame + 16, count);
}
