// The answers of the older events kept at the storage service (heads BD and BE): event chips and stones, the
// lotto number and serial with its gift table, the ring event, offline gifts, the event effect, the Christmas
// visit and the blood-castle entry count; the three requests of the family sent from here, and the fireworks.
#include "world/handlers/links/legacy_event_relay.h"
#include "world/wire/client/fireworks_senders.h"

#include "common/log.h"
#include "world/drops/event_item_bags.h"
#include "world/events/world/santa_village.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/base/link_text.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/map.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/viewport_senders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr int kEventChip = ItemCode(14, 21);
constexpr int kChipsForLotto = 10;
constexpr int kZenPerChip = 3000;

template <typename T>
T At(const uint8_t* frame, int offset)
{
    T value;
    std::memcpy(&value, frame + offset, sizeof(value));
    return value;
}

// The user of an answer's index; its busy byte is cleared whenever the index lies within the table.
OBJECT_DATA* AnsweredUser(const uint8_t* frame, int indexAt)
{
    const int index = At<int32_t>(frame, indexAt);
    if (!gObjIndexInRange(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    o.EventChipBusy = 0;
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING ? &o : nullptr;
}

void SendInfo(int index, uint8_t kind, int32_t count)
{
    uint8_t frame[16] = {0xC1, 0x10, 0x94, kind};
    std::memcpy(frame + 4, &count, sizeof(count));
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendValue(int index, int32_t value)
{
    uint8_t frame[8] = {0xC1, 0x08, 0x95, 0};
    std::memcpy(frame + 4, &value, sizeof(value));
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendLottoNumber(int index, int16_t a, int16_t b, int16_t c)
{
    uint8_t frame[0x0A] = {0xC1, 0x0A, 0x96};
    std::memcpy(frame + 4, &a, sizeof(a));
    std::memcpy(frame + 6, &b, sizeof(b));
    std::memcpy(frame + 8, &c, sizeof(c));
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendEffect(int index, uint8_t kind, uint8_t variant, uint8_t y)
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, kind, variant, y};
    ClientPacketSend(index, frame, sizeof(frame));
}

void AddMoney(OBJECT_DATA& o, int64_t amount)
{
    o.Money = AddCapped(o.Money, amount, MONEY_MAX);
    GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
}

void DropMoney(const OBJECT_DATA& o, uint32_t amount)
{
    if (IsValidMapNumber(o.MapNumber))
        MapC[o.MapNumber].PlaceMoney(amount, o.X, o.Y);
}

// BE 01
void KsAnsEventChipInfo(const uint8_t* frame)
{
    OBJECT_DATA* o = AnsweredUser(frame, 4);
    if (o == nullptr)
        return;
    o->EventChipCount = At<int16_t>(frame, 20);
    o->LottoNumber = At<int32_t>(frame, 24);
    SendInfo(o->m_Index, 0, o->EventChipCount);
}

// BE 02 and BE 06: the registered item goes on success.
void KsAnsRegistered(const uint8_t* frame, bool stone)
{
    OBJECT_DATA* o = AnsweredUser(frame, 4);
    if (o == nullptr)
        return;
    const int position = frame[8];
    int32_t value = -1;
    if (frame[20] != 0)
    {
        if (position < INVENTORY_SIZE)
        {
            gObjInventoryDeleteItem(o->m_Index, position);
            GCInventoryItemDeleteSend(o->m_Index, static_cast<uint8_t>(position), 1);
        }
        if (stone)
        {
            value = At<int32_t>(frame, 24);
            gLog.LogAdd("[Stone] [%s][%s] Delete Stones", o->AccountID, o->Name);
        }
        else
        {
            value = At<int16_t>(frame, 22);
            gLog.LogAdd("[EventChip] [%s][%s] Delete EventChip (%d)", o->AccountID, o->Name, position);
        }
    }
    else if (stone)
        gLog.LogAdd("[Stone] [%s][%s] RegEventServer Fail (Stones : %d)", o->AccountID, o->Name, o->EventStoneCount);
    else
        gLog.LogAdd("[EventChip] [%s][%s] RegEventServer Fail (RegEventchip) %d", o->AccountID, o->Name, position);
    SendValue(o->m_Index, value);
}

// BE 03: ten chips are spent for the number.
void KsAnsLottoNumber(const uint8_t* frame)
{
    OBJECT_DATA* o = AnsweredUser(frame, 4);
    if (o == nullptr || o->pInventory == nullptr)
        return;
    int found = 0;
    for (int position = 0; position <= 203; ++position)
        if (o->pInventory[position].IsItem() && o->pInventory[position].m_Code == kEventChip)
            ++found;
    if (found < kChipsForLotto)
        return SendLottoNumber(o->m_Index, -1, 0, 0);
    int deleted = 0;
    for (int position = 0; position <= 203 && deleted < kChipsForLotto; ++position)
    {
        if (!o->pInventory[position].IsItem() || o->pInventory[position].m_Code != kEventChip)
            continue;
        gObjInventoryDeleteItem(o->m_Index, position);
        GCInventoryItemDeleteSend(o->m_Index, static_cast<uint8_t>(position), 1);
        gLog.LogAdd("[EventChip] [%s][%s] Delete Rena (%d)", o->AccountID, o->Name, position);
        ++deleted;
    }
    const int32_t number = At<int32_t>(frame, 20);
    o->LottoNumber = number;
    const auto a = static_cast<int16_t>(number / 1000000);
    const auto b = static_cast<int16_t>((number / 1000) % 1000);
    const auto c = static_cast<int16_t>(number % 1000);
    SendLottoNumber(o->m_Index, a, b, c);
    gLog.LogAdd("[EventChip] [%s][%s] Make VyrtoNumber %d,%d,%d", o->AccountID, o->Name, a, b, c);
}

// BE 04 (chips for zen) and BE 09 (stones for zen).
void KsAnsExchange(const uint8_t* frame, bool stones)
{
    OBJECT_DATA* o = AnsweredUser(frame, 4);
    if (o == nullptr)
        return;
    const char* family = stones ? "[Stones]" : "[EventChip]";
    if (frame[19] != 0)
    {
        const int64_t amount = int64_t{stones ? o->EventStoneCount : o->EventChipCount} * kZenPerChip;
        AddMoney(*o, amount);
        gLog.LogAdd("%s [%s][%s] ChangeRena AddMoney(%lld)", family, o->AccountID, o->Name,
                    static_cast<long long>(amount));
    }
    else
        gLog.LogAdd("%s [%s][%s] ChangeRena Fail", family, o->AccountID, o->Name);
    if (stones)
        o->EventStoneCount = 0;
    else
        o->EventChipCount = 0;
    SendValue(o->m_Index, 0);
}

// BE 05
void KsAnsStoneInfo(const uint8_t* frame)
{
    OBJECT_DATA* o = AnsweredUser(frame, 4);
    if (o == nullptr)
        return;
    const int32_t stones = At<int32_t>(frame, 20);
    o->EventStoneCount = frame[19] != 0 ? stones : 0;
    o->LottoNumber = 0;
    SendInfo(o->m_Index, 3, stones);
    if (gObjIndexInRange(o->EventChipNpc))
    {
        const std::string said = FormatTextWithNumber(gLanguage.GetText(78), stones);
        GCChatTargetSend(o->EventChipNpc, said.c_str(), o->m_Index);
    }
}

struct LottoGift
{
    int code;      // -1: zen
    uint8_t level;
    uint8_t durability;
    int zen;
    const char* name; // null: the item's name
};

// Gifts 1-50 of the lotto serial.
const std::array<LottoGift, 50>& LottoGifts()
{
    static const std::array<LottoGift, 50> gifts = [] {
        std::array<LottoGift, 50> g{};
        auto item = [](int code, int level = 0, int durability = 0) {
            return LottoGift{code, static_cast<uint8_t>(level), static_cast<uint8_t>(durability), 0, nullptr};
        };
        auto zen = [](int amount, const char* name) { return LottoGift{-1, 0, 0, amount, name}; };
        g[0] = item(7181);
        g[1] = item(7182);
        g[2] = item(6159);
        g[3] = item(7179);
        g[4] = LottoGift{7179, 3, 0, 0, "Heart of Love"};
        g[5] = zen(500000, "500,000 Zen");
        g[6] = zen(50000, "50,000 Zen");
        for (int k = 7; k <= 9; ++k)
            g[k] = zen(30000, "30,000 Zen");
        const int lows[] = {6163, 6162, 6161, 6160, 6158, 6157, 6156};
        for (int k = 0; k < 7; ++k)
            g[10 + k] = item(lows[k]);
        g[17] = item(6658, 0, 255);
        g[18] = item(6659, 0, 255);
        g[19] = item(7184);
        g[20] = item(6656, 0, 255);
        g[21] = item(6657, 0, 255);
        g[22] = item(7179, 1);
        g[23] = item(7179, 9);
        g[24] = item(7179, 10);
        for (int k = 0; k < 5; ++k)
            g[25 + k] = item(7187, k);
        g[30] = item(7179, 2);
        g[31] = item(7188);
        g[32] = item(7190);
        for (int k = 0; k < 4; ++k)
            g[33 + k] = item(6671, k);
        g[37] = item(7179, 11);
        g[38] = item(7179, 12);
        for (int k = 0; k < 5; ++k)
            g[39 + k] = item(7188, k + 1);
        g[44] = item(7179, 8);
        const int lasts[] = {7209, 7210, 7212, 7211, 7199};
        for (int k = 0; k < 5; ++k)
            g[45 + k] = item(lasts[k]);
        return g;
    }();
    return gifts;
}

// The gift of the number for the user; its name.
std::string GiveLottoGift(OBJECT_DATA& o, int gift)
{
    const LottoGift& g = LottoGifts()[static_cast<size_t>(gift - 1)];
    if (g.code < 0)
    {
        AddMoney(o, g.zen);
        return g.name;
    }
    const bool known = IsValidItemCode(g.code) && ItemAttribute[g.code].Loaded != 0;
    ItemCreate(o.m_Index, static_cast<uint16_t>(o.MapNumber), static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y),
               known ? g.code : -1, g.level, g.durability, 0, 0, 0, static_cast<int16_t>(o.m_Index), 0, 0, 0,
               nullptr, 0);
    if (g.name != nullptr)
        return g.name;
    return known ? ItemAttribute[g.code].Name : "";
}

// BE 08
void KsAnsLottoSerial(const uint8_t* frame)
{
    const int index = At<int32_t>(frame, 4);
    if (!gObjIsUserIndex(index) || gObj[index].Connected <= PLAYER_LOGGED)
    {
        gLog.LogAdd("[Vyr_2Anv_Event] Error : Index is out of bound [%d]", index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    o.EventChipBusy = 0;
    const uint8_t answered = frame[19];
    uint8_t result = 0;
    std::string giftName;
    if (answered != 0)
    {
        result = answered <= 5 ? answered : 4;
        if (answered > 5)
            gLog.LogAdd("[Vyr_2Anv_Event] Error : Result Value is Wrong [%d]", answered);
    }
    else
    {
        const int gift = At<int32_t>(frame, 20);
        GCFireworksEffectSend(index);
        if (gift < 1 || gift > 50)
        {
            gLog.LogAdd("[Vyr_2Anv_Event] Error : Gift Index is out of bound [%d]", gift);
            gLog.LogAdd("[Vyr_2Anv_Event] Error : iGiftNumber is Out of Boud [%d]", gift);
            result = 2;
        }
        else
            giftName = GiveLottoGift(o, gift);
    }
    gLog.LogAdd("[Vyr_2Anv_Event] Register Serial Result : %d [%s][%s]", answered, o.AccountID, o.Name);
    uint8_t answer[68] = {0xC1, 68, 0x9D, result};
    std::memcpy(answer + 4, giftName.data(), std::min<size_t>(giftName.size(), 63));
    ClientPacketSend(index, answer, sizeof(answer));
}

// BE 10
void KsAnsRingEventGift(const uint8_t* frame)
{
    const int index = At<int32_t>(frame, 4);
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    o.EventChipBusy = 0;
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || FieldTextAt(frame, 8, 11) != o.AccountID)
        return;
    const uint8_t result = frame[19];
    const uint8_t gift = frame[21];
    if (result == 1 && gift >= 1 && gift <= 4)
    {
        // Code page 949: gold rings of 100, 10, 5 and 2 don; "%s has won %s."
        static const char* const kRings[4] = {"\xB1\xDD\xB9\xDD\xC1\xF6 100\xB5\xB7", "\xB1\xDD\xB9\xDD\xC1\xF6 10\xB5\xB7",
                                              "\xB1\xDD\xB9\xDD\xC1\xF6 5\xB5\xB7", "\xB1\xDD\xB9\xDD\xC1\xF6 2\xB5\xB7"};
        GCNoticeSendAllFormat(0, "%s\xB4\xD4 \xB2\xB2\xBC\xAD %s\xBF\xA1 \xB4\xE7\xC3\xB7\xB5\xC7\xBC\xCC\xBD\xC0\xB4\xCF\xB4\xD9.",
                              o.Name, kRings[gift - 1]);
        gLog.LogAdd("[Ring Event] [%s][%s] Register Succeeded Result:%d, Gift:%d", o.AccountID, o.Name, result, gift);
    }
    else if (result == 1)
        gLog.LogAdd("[Ring Event] [%s][%s] Register Failed Result:%d, Gift:%d (out of bound, 1~4)", o.AccountID,
                    o.Name, result, gift);
    else
    {
        gLog.LogAdd("[Ring Event] [%s][%s] Register Failed Result : %d", o.AccountID, o.Name, result);
        DropMoney(o, 100000);
    }
}

enum class OfflineGift
{
    ChaosCastle,
    DarkLordHeart,
    HiddenTreasureBox,
};

// BE 15, 16 and 17
void KsAnsOfflineGift(const uint8_t* frame, OfflineGift kind)
{
    const int index = At<int32_t>(frame, 4);
    const std::string account = FieldTextAt(frame, 8, 10);
    const std::string name = FieldTextAt(frame, 22, 10);
    const std::string gift = FieldTextAt(frame, 40, 50);
    const bool playing = gObjIsUserIndex(index) && gObj[index].Connected == PLAYER_PLAYING;
    if (gObjIndexInRange(index))
        gObj[index].EventChipBusy = 0;
    if (At<int32_t>(frame, 36) == 0)
    {
        if (kind == OfflineGift::HiddenTreasureBox && playing)
            DropMoney(gObj[index], 1000000);
        return;
    }
    switch (kind)
    {
    case OfflineGift::ChaosCastle: {
        const std::string text = FillTextFields(gLanguage.GetText(156), {name, gift});
        GCNoticeSendAll(text.c_str());
        gLog.LogAdd("[Chaos Castle] [%s][%s] Success to Register OffLine Gift (GIFT:%s)", account.c_str(),
                    name.c_str(), gift.c_str());
        break;
    }
    case OfflineGift::DarkLordHeart:
        // Code page 949: "[Dark lord memorial event] %s has won the gift %s."
        GCNoticeSendAllFormat(0,
                              "[\xB4\xD9\xC5\xA9\xB7\xCE\xB5\xE5 \xB1\xE2\xB3\xE4 \xC0\xCC\xBA\xA5\xC6\xAE] %s "
                              "\xB4\xD4\xB2\xB2\xBC\xAD %s \xB0\xE6\xC7\xB0\xBF\xA1 "
                              "\xB4\xE7\xC3\xB7\xB5\xC7\xBC\xCC\xBD\xC0\xB4\xCF\xB4\xD9.",
                              name.c_str(), gift.c_str());
        gLog.LogAdd("[DarkLord Heart Event] [%s][%s] Success to Register OffLine Gift (GIFT:%s)", account.c_str(),
                    name.c_str(), gift.c_str());
        break;
    case OfflineGift::HiddenTreasureBox:
        // Code page 949: "[Hidden treasure box event] %s has won the gift %s."
        GCNoticeSendAllFormat(0,
                              "[\xBC\xFB\xB0\xDC\xC1\xF8 \xBA\xB8\xB9\xB0\xBB\xF3\xC0\xDA \xC0\xCC\xBA\xA5\xC6\xAE] "
                              "%s \xB4\xD4\xB2\xB2\xBC\xAD %s \xB0\xE6\xC7\xB0\xBF\xA1 "
                              "\xB4\xE7\xC3\xB7\xB5\xC7\xBC\xCC\xBD\xC0\xB4\xCF\xB4\xD9.",
                              name.c_str(), gift.c_str());
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Success to Register OffLine Gift (GIFT:%s)",
                    account.c_str(), name.c_str(), gift.c_str());
        break;
    }
}

// The effect variant of kinds 1-3 of BE 20 and BE 21; -1 none.
int EffectVariant(int kind)
{
    return kind == 1 || kind == 3 ? 3 : kind == 2 ? 2 : -1;
}

// BE 20
void KsAnsEventEffect(const uint8_t* frame)
{
    const int index = At<int32_t>(frame, 20);
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const int kind = At<int16_t>(frame, 24);
    const int variant = kind == 0 ? (At<int16_t>(frame, 26) != 0 ? 1 : 0) : EffectVariant(kind);
    if (variant >= 0)
        SendEffect(index, 0x10, static_cast<uint8_t>(variant), 0);
}

// BE 21
void KsAnsXMasVisit(const uint8_t* frame)
{
    const int index = At<int32_t>(frame, 20);
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const int kind = At<int16_t>(frame, 24);
    if (kind != 0)
    {
        if (const int variant = EffectVariant(kind); variant >= 0)
            SendEffect(index, 0x10, static_cast<uint8_t>(variant), 0);
        return;
    }
    uint8_t& visits = o.lpUserData->XMasVisitCount;
    const int bag = visits < g_SantaVillage.FirstPrizeMaxCount    ? 54
                    : visits < g_SantaVillage.SecondPrizeMaxCount ? 55
                                                                  : 56;
    g_EventItemsBagManager.DropItemsNearUser(bag, index);
    ++visits;
    gLog.LogAdd("[X-MAS Event] [AccountID]: %s, [VISITCOUNT]:%d", o.AccountID, visits);
}

// The storage-link request of the family: C1 size head sub, the fields at their offsets.
void SendToStorage(uint8_t* frame, int size)
{
    SendOnStorageLink(0, frame, size);
}
} // namespace

void KsAnsBloodCastleEnterCount(const uint8_t* frame, int size)
{
    if (size < 33)
        return;
    const int index = At<int32_t>(frame, 28);
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (FieldTextAt(frame, 4, 10) != FieldText(o.AccountID, 10) || FieldTextAt(frame, 14, 10) != FieldText(o.Name, 10))
        return;
    const uint8_t answer[5] = {0xC1, 0x05, 0x9F, 0x02, frame[32]};
    ClientPacketSend(index, answer, sizeof(answer));
}

void KsEventRelayCore(uint8_t subCode, const uint8_t* frame, int size)
{
    // Every answer of the family is read up to its 90-byte gift name at most; shorter frames are dropped.
    static const std::array<std::pair<uint8_t, int>, 14> kSizes = {{{0x01, 28}, {0x02, 24}, {0x03, 24},
                                                                    {0x04, 20}, {0x05, 24}, {0x06, 28},
                                                                    {0x08, 24}, {0x09, 20}, {0x10, 22},
                                                                    {0x15, 90}, {0x16, 90}, {0x17, 90},
                                                                    {0x20, 28}, {0x21, 26}}};
    const auto known = std::find_if(kSizes.begin(), kSizes.end(), [subCode](const auto& r) { return r.first == subCode; });
    if (known == kSizes.end())
        return;
    if (size < known->second)
    {
        gLog.LogAdd("[EventRelay] BE %02X answer of %d bytes is shorter than its %d", subCode, size, known->second);
        return;
    }
    switch (subCode)
    {
    case 0x01:
        return KsAnsEventChipInfo(frame);
    case 0x02:
        return KsAnsRegistered(frame, false);
    case 0x03:
        return KsAnsLottoNumber(frame);
    case 0x04:
        return KsAnsExchange(frame, false);
    case 0x05:
        return KsAnsStoneInfo(frame);
    case 0x06:
        return KsAnsRegistered(frame, true);
    case 0x08:
        return KsAnsLottoSerial(frame);
    case 0x09:
        return KsAnsExchange(frame, true);
    case 0x10:
        return KsAnsRingEventGift(frame);
    case 0x15:
        return KsAnsOfflineGift(frame, OfflineGift::ChaosCastle);
    case 0x16:
        return KsAnsOfflineGift(frame, OfflineGift::DarkLordHeart);
    case 0x17:
        return KsAnsOfflineGift(frame, OfflineGift::HiddenTreasureBox);
    case 0x20:
        return KsAnsEventEffect(frame);
    case 0x21:
        return KsAnsXMasVisit(frame);
    default:
        return;
    }
}

void GDReqHiddenTreasureBoxGift(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[36] = {0xC1, 36, 0xBE, 0x17};
    const auto self = static_cast<int32_t>(index);
    std::memcpy(frame + 4, &self, sizeof(self));
    std::memcpy(frame + 8, o.AccountID, strnlen(o.AccountID, 10));
    const auto group = static_cast<int16_t>(gConfigread.ServerCode / 20);
    std::memcpy(frame + 20, &group, sizeof(group));
    std::memcpy(frame + 22, o.Name, strnlen(o.Name, 10));
    SendToStorage(frame, sizeof(frame));
}

void GDReqXMasVisit(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[24] = {0xC1, 24, 0xBE, 0x21};
    std::memcpy(frame + 4, o.AccountID, strnlen(o.AccountID, 10));
    const auto server = static_cast<int16_t>(gConfigread.ServerCode);
    std::memcpy(frame + 16, &server, sizeof(server));
    const auto self = static_cast<int32_t>(index);
    std::memcpy(frame + 20, &self, sizeof(self));
    SendToStorage(frame, sizeof(frame));
}

void GDReqBloodCastleEnterCount(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[32] = {0xC1, 32, 0xBD, 0x02};
    std::memcpy(frame + 4, o.AccountID, strnlen(o.AccountID, 10));
    std::memcpy(frame + 14, o.Name, strnlen(o.Name, 10));
    const auto group = static_cast<int32_t>(gConfigread.ServerCode / 20);
    std::memcpy(frame + 24, &group, sizeof(group));
    const auto self = static_cast<int32_t>(index);
    std::memcpy(frame + 28, &self, sizeof(self));
    SendToStorage(frame, sizeof(frame));
}
