// The castle-siege answers to a client that follow storage answers (B2 00-04).
#include "world/handlers/client/castle_siege_answers_send.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kSiegeMark = 14 * 512 + 21;
constexpr int kMarkRefund = 3000;

bool Playing(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

void PutBig32(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

// Year (big-endian), month, day, hour and minute of a moment.
void PutMoment(uint8_t* out, std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    const int year = tm.tm_year + 1900;
    out[0] = static_cast<uint8_t>(year >> 8);
    out[1] = static_cast<uint8_t>(year);
    out[2] = static_cast<uint8_t>(tm.tm_mon + 1);
    out[3] = static_cast<uint8_t>(tm.tm_mday);
    out[4] = static_cast<uint8_t>(tm.tm_hour);
    out[5] = static_cast<uint8_t>(tm.tm_min);
}

void PutName(uint8_t* out, const char* name, size_t width)
{
    if (name != nullptr)
        std::memcpy(out, name, strnlen(name, width));
}
}

void GCCastleOwnerGuildMasterSend(int index, const char* ownerGuild, const char* ownerMaster, uint8_t result)
{
    if (!Playing(index))
        return;
    const CCastleSiege& cs = g_CastleSiege;
    uint8_t frame[0x2E] = {0xC1, 0x2E, 0xB2, 0x00, result};
    const bool loaded = cs.FileDataLoadOK && cs.StorageDataLoadOK;
    frame[5] = loaded && cs.State >= 0 && cs.State <= 9 ? static_cast<uint8_t>(cs.State) : 255;
    if (loaded)
    {
        PutMoment(frame + 6, cs.CycleStartDate);
        PutMoment(frame + 12, platform::Now() + (cs.StateLeftMsec + 500) / 1000);
        PutMoment(frame + 18, cs.CycleEndDate);
    }
    PutName(frame + 24, ownerGuild, 8);
    PutName(frame + 32, ownerMaster, 10);
    const int32_t left = loaded && cs.State >= 0 ? cs.StateLeftMsec / 1000 : -1;
    PutBig32(frame + 42, static_cast<uint32_t>(left));
    ClientPacketSend(index, frame, sizeof frame);
}

void GCCastleSiegeRegisterSend(int index, int32_t result, const char* guildName)
{
    if (!Playing(index))
        return;
    uint8_t frame[0x0D] = {0xC1, 0x0D, 0xB2, 0x01, static_cast<uint8_t>(result)};
    PutName(frame + 5, guildName, 8);
    gLog.LogAdd("[CastleSiege] [%s][%s] Registered Castle Siege (GUILD:%s) - Result:%d", gObj[index].AccountID,
                gObj[index].Name, gObj[index].lpUserData->GuildName, result);
    ClientPacketSend(index, frame, sizeof frame);
}

void GCCastleSiegeGiveUpSend(int index, int32_t result, int32_t giveUp, int32_t markCount, const char* guildName)
{
    if (!Playing(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (result == 1 && markCount > 0)
    {
        o.Money = AddCapped(o.Money, int64_t{markCount} * kMarkRefund, MONEY_MAX);
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
    }
    uint8_t frame[0x0E] = {0xC1, 0x0E, 0xB2, 0x02, static_cast<uint8_t>(result), static_cast<uint8_t>(giveUp)};
    PutName(frame + 6, guildName, 8);
    ClientPacketSend(index, frame, sizeof frame);
    gLog.LogAdd("[CastleSiege] [%s][%s] GiveUp Castle Siege (GUILD:%s) - Result:%d", o.AccountID, o.Name,
                o.lpUserData->GuildName, result);
}

void GCCastleRegisterInfoSend(int index, const uint8_t* frame, int size, uint8_t result)
{
    if (!Playing(index) || size < 32)
        return;
    uint8_t out[0x13] = {0xC1, 0x13, 0xB2, 0x03, result};
    std::memcpy(out + 5, frame + 16, 8);
    uint32_t marks = 0;
    std::memcpy(&marks, frame + 24, 4);
    PutBig32(out + 13, marks);
    out[17] = frame[28];
    out[18] = frame[29];
    ClientPacketSend(index, out, sizeof out);
}

void GCCastleMarkRegisterResultSend(int index, int32_t result, const uint8_t* frame, int size)
{
    if (!Playing(index) || size < 32)
        return;
    OBJECT_DATA& o = gObj[index];
    int32_t position = 0;
    uint32_t marks = 0;
    std::memcpy(&position, frame + 24, 4);
    std::memcpy(&marks, frame + 28, 4);
    uint8_t out[0x11] = {0xC1, 0x11, 0xB2, 0x04, static_cast<uint8_t>(result)};
    CItem* item = position >= 12 && position < 76 && o.pInventory != nullptr ? &o.pInventory[position] : nullptr;
    if (item == nullptr || item->m_Code != kSiegeMark || item->m_Level != 3 || item->m_Durability <= 0)
    {
        out[4] = 3;
        ClientPacketSend(index, out, sizeof out);
        o.pTransaction = 0;
        return;
    }
    // Only a mark the storage service counted is taken.
    if (result != 1)
    {
        ClientPacketSend(index, out, sizeof out);
        o.pTransaction = 0;
        return;
    }
    item->m_Durability -= 1;
    if (item->m_Durability > 0)
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(item->m_Durability));
    else
    {
        gObjInventoryDeleteItem(index, position);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    }
    std::memcpy(out + 5, frame + 16, 8);
    PutBig32(out + 13, marks);
    ClientPacketSend(index, out, sizeof out);
    o.pTransaction = 0;
}
