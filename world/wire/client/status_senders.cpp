#include "world/wire/client/status_senders.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/base/settings/character_speed_limit.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/pet_window_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int kPartySlots = 5;
constexpr int kPriceEntry = 17;

void ToViewers(const OBJECT_DATA& o, const void* frame, int size)
{
    if (o.WatcherList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& entry = o.WatcherList[i];
        if (entry.state != 0 && entry.type == OBJ_USER)
            ClientPacketSend(entry.index, frame, size);
    }
}

bool IsPlayingInParty(const OBJECT_DATA* o)
{
    return o != nullptr && o->Connected == PLAYER_PLAYING && o->Type == OBJ_USER && o->PartyNumber >= 0 &&
           gParty.IsParty(o->PartyNumber);
}

// The name a party list shows: the home name on the battlefield world.
const char* ShownName(const OBJECT_DATA& o)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && o.lpUserData != nullptr &&
        o.lpUserData->BattleCoreName[0] != '\0')
        return o.lpUserData->BattleCoreName;
    return o.Name;
}

void PutName11(uint8_t* at, const char* name)
{
    std::memset(at, 0, 11);
    std::memcpy(at, name, strnlen(name, 10));
}

// Bytes 3, 1, 2, 0 of the value, byte 3 the most significant.
void PutMixed32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value);
}

void PriceListSend(OBJECT_DATA* lpObj, uint8_t sub, const CItem* items, int count)
{
    if (lpObj == nullptr || items == nullptr)
        return;
    std::vector<uint8_t> frame = {0xC2, 0, 0, 0xFA, sub, 1, 0};
    int entries = 0;
    for (int pos = 0; pos < count; ++pos)
    {
        CItem item = items[pos];
        if (!item.IsItem())
            continue;
        item.ComputePrice();
        uint8_t entry[kPriceEntry] = {static_cast<uint8_t>(pos)};
        std::memcpy(entry + 1, &item.m_BuyPrice, 8);
        std::memcpy(entry + 9, &item.m_SellPrice, 8);
        frame.insert(frame.end(), entry, entry + kPriceEntry);
        ++entries;
    }
    frame[6] = static_cast<uint8_t>(entries);
    PutBE16(frame.data() + 1, static_cast<int>(frame.size()));
    ClientPacketSend(lpObj->m_Index, frame.data(), static_cast<int>(frame.size()));
}
} // namespace

void GCMasterLevelUpSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    const OBJECT_DATA& o = *lpObj;
    uint8_t frame[0x1C] = {0xC1, 0x1C, 0xF3, 0x51};
    const int maxLife = static_cast<int>(o.MaxLife) + o.AddLife;
    const int maxMana = static_cast<int>(o.MaxMana) + o.AddMana;
    PutLE16(frame + 4, o.mLevel);
    PutLE16(frame + 6, gConfigArdo.MasterPointPerLevel);
    PutLE16(frame + 8, o.mlPoint);
    PutLE16(frame + 10, 420);
    PutLE16(frame + 12, maxLife);
    PutLE16(frame + 14, maxMana);
    PutLE16(frame + 16, o.MaxShield + o.AddShield);
    PutLE16(frame + 18, o.MaxBP + o.AddBP);
    PutLE32(frame + 20, static_cast<uint32_t>(maxLife));
    PutLE32(frame + 24, static_cast<uint32_t>(maxMana));
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
    GCObjectEffectSend(o.m_Index, 16);
}

void GCMonsterStatusSend(OBJECT_DATA* receiver, OBJECT_DATA* monster)
{
    if (receiver == nullptr || monster == nullptr)
        return;
    uint8_t frame[0x12] = {0xC1, 0x12, 0xFA, 0x05};
    PutLE16(frame + 4, monster->m_Index);
    PutLE32(frame + 6, static_cast<uint32_t>(static_cast<int32_t>(monster->Life)));
    PutLE32(frame + 10, static_cast<uint32_t>(static_cast<int32_t>(monster->MaxLife) + monster->AddLife));
    PutLE16(frame + 14, monster->Level);
    frame[16] = HasBuffInSlots(*monster, {56}) ? 1 : 0;
    frame[17] = HasBuffInSlots(*monster, {55}) ? 1 : 0;
    ClientPacketSend(receiver->m_Index, frame, sizeof(frame));
    ToViewers(*monster, frame, sizeof(frame));
}

void GCMonsterLifeSend(int receiver, int monster, int maxLife, int life)
{
    uint8_t frame[0x0E] = {0xC1, 0x0E, 0xEC, 0x10};
    PutBE16(frame + 4, monster);
    PutMixed32(frame + 6, static_cast<uint32_t>(maxLife));
    PutMixed32(frame + 10, static_cast<uint32_t>(life));
    ClientPacketSend(receiver, frame, sizeof(frame));
}

void GCChaosBoxPriceListSend(OBJECT_DATA* lpObj)
{
    if (lpObj != nullptr)
        PriceListSend(lpObj, 0x96, lpObj->pChaosBox, CHAOS_BOX_SIZE);
}

void GCInventoryPriceListSend(OBJECT_DATA* lpObj)
{
    if (lpObj != nullptr)
        PriceListSend(lpObj, 0x95, lpObj->pInventory, INVENTORY_SIZE);
}

void GCCharacterInfoRefreshSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    if (lpObj->Type == OBJ_USER)
    {
        // Each speed lowered to its class's limit; a class without a row is told 0.
        const CharacterSpeedLimitRow limit = CharacterSpeedLimit(lpObj->Class);
        uint8_t frame[0x0C] = {0xC1, 0x0C, 0xEC, 0x30};
        PutLE32(frame + 4, static_cast<uint32_t>(std::min<int32_t>(lpObj->AttackSpeed, limit.AttackSpeed)));
        PutLE32(frame + 8, static_cast<uint32_t>(std::min<int32_t>(lpObj->MagicSpeed, limit.MagicSpeed)));
        ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
    }
    ExtendedCharacterFigures figures;
    gMomentExtendedFiguresDue.Raise(*lpObj, figures);
    GCCharacterStatsSend(lpObj, figures);
    GCCharacterBonusInfoSend(lpObj, figures);
    GCCharacterStatPointsSend(lpObj, figures);
}

void GCPartyMemberBuffListSend(OBJECT_DATA* lpObj)
{
    if (!IsPlayingInParty(lpObj))
        return;
    uint8_t frame[0xAF] = {0xC1, 0xAF, 0x2E};
    PutName11(frame + 3, ShownName(*lpObj));
    int count = 0;
    for (const BuffSlot& slot : lpObj->Buffs)
    {
        if (slot.BuffIndex == 0 || count >= MAX_BUFF_SLOT)
            continue;
        uint8_t* entry = frame + 15 + count * 5;
        entry[0] = static_cast<uint8_t>(slot.BuffIndex);
        PutLE32(entry + 1, static_cast<uint32_t>(slot.Duration));
        ++count;
    }
    frame[14] = static_cast<uint8_t>(count);
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int member = gParty.GetMemberIndex(lpObj->PartyNumber, slot);
        if (member >= 0)
            ClientPacketSend(member, frame, sizeof(frame));
    }
}

void GCPartyMemberPositionSend(OBJECT_DATA* lpObj)
{
    if (!IsPlayingInParty(lpObj) || lpObj->lpUserData == nullptr || lpObj->lpUserData->PartyPositionDisplay == 0)
        return;
    uint8_t frame[0x50] = {0xC1, 0x50, 0xE7, 0x01};
    int count = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int member = gParty.GetMemberIndex(lpObj->PartyNumber, slot);
        if (!gObjIndexInRange(member))
            continue;
        const OBJECT_DATA& m = gObj[member];
        uint8_t* entry = frame + 5 + count * 15;
        PutName11(entry, ShownName(m));
        PutLE16(entry + 11, m.MapNumber);
        entry[13] = static_cast<uint8_t>(m.X);
        entry[14] = static_cast<uint8_t>(m.Y);
        ++count;
    }
    frame[4] = static_cast<uint8_t>(count);
    ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
}

void GCExpRateInfoSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[0x0A] = {0xC1, 0x0A, 0xBF, 0x52};
    const float ratio = gMomentEventExpRatio.Ask().value_or(0.0f);
    PutLE16(frame + 6, static_cast<int>(ratio));
    PutLE16(frame + 8, static_cast<int>(gMomentVipExpRate.Ask(*lpObj).value_or(0.0f)));
    ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
}

void GCChatColorsSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[0x1F] = {0xC1, 0x1F, 0xFA, 0x12};
    // The message's order of the "ChatColors" keys: alliance before gens, unlike the store.
    static constexpr ChatColorKind kOrder[CHAT_COLOR_COUNT] = {
        CHAT_COLOR_INFO,  CHAT_COLOR_ERROR,    CHAT_COLOR_CHAT, CHAT_COLOR_WHISPER, CHAT_COLOR_PARTY,
        CHAT_COLOR_GUILD, CHAT_COLOR_ALLIANCE, CHAT_COLOR_GENS, CHAT_COLOR_GM_CHAT};
    for (int i = 0; i < CHAT_COLOR_COUNT; ++i)
    {
        const ChatColor& colour = gConfigread.ChatColors[kOrder[i]];
        frame[4 + i * 3] = colour.Red;
        frame[5 + i * 3] = colour.Green;
        frame[6 + i * 3] = colour.Blue;
    }
    ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
}

void GCRuudAmountSend(OBJECT_DATA* lpObj, int32_t balance, int32_t gain, uint8_t flag)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[0x10] = {0xC1, 0x10, 0xD0, 0xF1};
    PutLE32(frame + 4, static_cast<uint32_t>(balance));
    PutLE32(frame + 8, static_cast<uint32_t>(gain));
    frame[12] = flag;
    ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
}

void GCDebuffEffectSend(OBJECT_DATA* lpObj, int value1, int value2)
{
    if (lpObj == nullptr || !gObjIndexInRange(lpObj->m_Index))
    {
        gLog.LogAdd("GCDebuffEffectSend() return %s %d", "protocol", __LINE__);
        return;
    }
    uint8_t frame[0x0A] = {0xC1, 0x0A, 0x75, 0x01};
    PutBE16(frame + 4, lpObj->m_Index);
    PutBE16(frame + 6, value1);
    PutBE16(frame + 8, value2);
    if (lpObj->Type == OBJ_USER)
        ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
    ToViewers(*lpObj, frame, sizeof(frame));
}
