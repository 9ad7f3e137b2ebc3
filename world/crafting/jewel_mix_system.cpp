#include "world/crafting/jewel_mix_system.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_settings.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/period_item.h"
#include "world/items/serial_checks.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/item_create.h"

#include <cstdio>

CJewelMixSystem g_JewelMixSystem;

namespace
{
constexpr uint32_t kKindJewelBundling = 12;
constexpr int kFirstBagPosition = 12;
constexpr int kLastBagPosition = 203;

struct JewelKind
{
    int jewel;
    int bundle;
    const char* key; // "<key>10MixPrice" and so on
};

constexpr JewelKind kKinds[JEWEL_MIX_KINDS] = {
    {ItemCode(14, 13), ItemCode(12, 30), "Bless"},
    {ItemCode(14, 14), ItemCode(12, 31), "Soul"},
    {ItemCode(14, 16), ItemCode(12, 136), "Life"},
    {ItemCode(14, 22), ItemCode(12, 137), "Creation"},
    {ItemCode(14, 31), ItemCode(12, 138), "Guardian"},
    {ItemCode(14, 41), ItemCode(12, 139), "Gemstone"},
    {ItemCode(14, 42), ItemCode(12, 140), "Harmony"},
    {ItemCode(12, 15), ItemCode(12, 141), "Chaos"},
    {ItemCode(14, 43), ItemCode(12, 142), "LowerRefineStone"},
    {ItemCode(14, 44), ItemCode(12, 143), "HigherRefineStone"},
};

constexpr int kCounts[JEWEL_MIX_SIZES] = {10, 20, 30};
constexpr int kDefaultPrices[JEWEL_MIX_SIZES] = {500000, 1000000, 1500000};

void Answer(OBJECT_DATA& o, uint8_t sub, uint8_t result)
{
    o.ChaosLock = 0;
    const uint8_t frame[5] = {0xC1, 0x05, 0xBC, sub, result};
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
}

// The common start: a playing user at the bundling window and no combination running (the lock is taken).
OBJECT_DATA* StartRequest(int index, uint8_t sub, const char* antiHackLine)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.pInventory == nullptr)
        return nullptr;
    if (o.m_IfState.use != 1 || o.m_IfState.type != kKindJewelBundling)
    {
        gLog.LogAdd(antiHackLine, o.AccountID, o.Name);
        return nullptr;
    }
    if (o.ChaosLock == 1)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] Chaos Mix is already working", o.AccountID, o.Name);
        Answer(o, sub, 0);
        return nullptr;
    }
    o.ChaosLock = 1;
    return &o;
}
} // namespace

std::array<JewelBundleRow, JEWEL_MIX_KINDS * JEWEL_MIX_SIZES> CJewelMixSystem::DefaultRows()
{
    std::array<JewelBundleRow, JEWEL_MIX_KINDS * JEWEL_MIX_SIZES> rows{};
    for (int kind = 0; kind < JEWEL_MIX_KINDS; ++kind)
        for (int size = 0; size < JEWEL_MIX_SIZES; ++size)
            rows[kind * JEWEL_MIX_SIZES + size] = {kCounts[size], kDefaultPrices[size], kKinds[kind].jewel,
                                                   kKinds[kind].bundle};
    return rows;
}

void CJewelMixSystem::LoadMixPrices()
{
    LoadMixPricesFrom(gConfigread.BuildDataPath("Common.ini"));
}

void CJewelMixSystem::LoadMixPricesFrom(const std::string& path)
{
    rows_ = DefaultRows();
    unMixPrice_ = 1000000;
    const IniFile file(path);
    if (!file.Loaded())
    {
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
        return;
    }
    for (int kind = 0; kind < JEWEL_MIX_KINDS; ++kind)
        for (int size = 0; size < JEWEL_MIX_SIZES; ++size)
        {
            char key[48];
            std::snprintf(key, sizeof key, "%s%dMixPrice", kKinds[kind].key, kCounts[size]);
            rows_[kind * JEWEL_MIX_SIZES + size].price = file.GetInt("joinvyr", key, kDefaultPrices[size]);
        }
    unMixPrice_ = file.GetInt("joinvyr", "UnMixJewelPrice", 1000000);
}

bool CJewelMixSystem::IsJewelBundleItem(int code)
{
    for (const JewelKind& k : kKinds)
        if (k.bundle == code)
            return true;
    return false;
}

void CJewelMixSystem::MixJewel(int index, int kind, int size)
{
    OBJECT_DATA* u = StartRequest(index, 0, "[ANTI-HACK][protocol] [Mix Jewel] (%s)(%s)");
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (kind < 0 || kind >= JEWEL_MIX_KINDS)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] Mix iJewelType is out of bound : %d", o.AccountID, o.Name, kind);
        return Answer(o, 0, 2);
    }
    if (size < 0 || size >= JEWEL_MIX_SIZES)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] iMixType is out of bound : %d", o.AccountID, o.Name, size);
        return Answer(o, 0, 3);
    }
    const JewelBundleRow& row = Row(kind, size);
    if (row.count <= 0)
        return Answer(o, 0, 0);
    const int have = gObjCountItemsByCode(index, row.jewelCode);
    if (have < row.count)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] lack of jewel to mix : %d / %d", o.AccountID, o.Name, have, row.count);
        return Answer(o, 0, 4);
    }
    if (o.Money < row.price)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] lack of money to mix : %d / %d", o.AccountID, o.Name, o.Money, row.price);
        return Answer(o, 0, 5);
    }
    int deleted = 0;
    for (int position = kFirstBagPosition; position <= kLastBagPosition && deleted < row.count; ++position)
    {
        CItem& item = o.pInventory[position];
        if (item.m_Code != row.jewelCode)
            continue;
        gLog.LogAdd("[JewelMix] [%s][%s] Mix - Delete Jewel, Type:%d, Level:%d, Serial:%lld", o.AccountID, o.Name,
                    item.m_Code, item.m_Level, static_cast<long long>(item.m_Serial));
        gObjInventoryDeleteItem(index, position);
        ++deleted;
    }
    GCInventoryListSend(index);
    gPeriodItemEx.SendPeriodItemList(&o);
    if (deleted < row.count)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] lack of jewel to mix (in deleting) : %d / %d", o.AccountID, o.Name, deleted,
                    row.count);
        return Answer(o, 0, 0);
    }
    ItemCreate(index, ITEM_CREATE_INVENTORY, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), row.bundleCode,
               static_cast<uint8_t>(size), 0, 0, 0, 0, static_cast<int16_t>(index), 0, 0, 0, nullptr, 255);
    o.Money -= row.price;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    Answer(o, 0, 1);
    gLog.LogAdd("[JewelMix] [%s][%s] jewel mix succeed : ItemType:%d, JewelCount:%d", o.AccountID, o.Name,
                row.jewelCode, row.count);
}

void CJewelMixSystem::UnMixJewel(int index, int kind, int size, int position)
{
    OBJECT_DATA* u = StartRequest(index, 1, "[ANTI-HACK][protocol] [UnMix Jewel] (%s)(%s)");
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (kind < 0 || kind >= JEWEL_MIX_KINDS)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] UnMix iJewelType is out of bound : %d", o.AccountID, o.Name, kind);
        return Answer(o, 1, 2);
    }
    if (position < 0 || position > kLastBagPosition)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] iInventoryPos is out of bound : %d", o.AccountID, o.Name, position);
        return Answer(o, 1, 5);
    }
    const CItem& bundle = o.pInventory[position];
    if (!bundle.IsItem())
    {
        gLog.LogAdd("[JewelMix] [%s][%s] Item to unmix is not exist", o.AccountID, o.Name);
        return Answer(o, 1, 4);
    }
    const int level = bundle.m_Level;
    if (level != size)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] iJewelLevel is different from request : %d / %d", o.AccountID, o.Name, level,
                    size);
        return Answer(o, 1, 3);
    }
    if (level < 0 || level >= JEWEL_MIX_SIZES)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] iInventoryItemLevel is out of bound : %d", o.AccountID, o.Name, level);
        return Answer(o, 1, 3);
    }
    const JewelBundleRow& row = Row(kind, level);
    if (bundle.m_Code != row.bundleCode)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] iItemType is different from request : %d / %d", o.AccountID, o.Name,
                    bundle.m_Code, row.bundleCode);
        return Answer(o, 1, 6);
    }
    if (o.Money < unMixPrice_)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] lack of money to unmix : %d / %d", o.AccountID, o.Name, o.Money,
                    unMixPrice_);
        return Answer(o, 1, 8);
    }
    const int free = gObjInventoryCountFreeSpots(index, 1, 1);
    if (free < row.count)
    {
        gLog.LogAdd("[JewelMix] [%s][%s] lack of empty slot to unmix : %d / %d", o.AccountID, o.Name, free,
                    row.count);
        return Answer(o, 1, 7);
    }
    gLog.LogAdd("[JewelMix] [%s][%s] UnMix - Delete Jewel, Type:%d, Level:%d, Serial:%lld", o.AccountID, o.Name,
                bundle.m_Code, bundle.m_Level, static_cast<long long>(bundle.m_Serial));
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    for (int i = 0; i < row.count; ++i)
        ItemCreate(index, ITEM_CREATE_INVENTORY, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), row.jewelCode,
                   0, 0, 0, 0, 0, static_cast<int16_t>(index), 0, 0, 0, nullptr, 255);
    gLog.LogAdd("[JewelMix] [%s][%s] jewel unmix succeed : ItemType:%d, JewelCount:%d", o.AccountID, o.Name,
                row.bundleCode, row.count);
    o.Money -= unMixPrice_;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    Answer(o, 1, 1);
}

// ---- the client requests -------------------------------------------------------------------------------------

namespace
{
#pragma pack(push, 1)
struct PMSG_REQ_JEWEL_MIX
{
    uint8_t c, size, head, sub; // C1 06 BC 00
    uint8_t kind;
    uint8_t packSize;
};
static_assert(sizeof(PMSG_REQ_JEWEL_MIX) == 6);

struct PMSG_REQ_JEWEL_UNMIX
{
    uint8_t c, size, head, sub; // C1 07 BC 01
    uint8_t kind;
    uint8_t level;
    uint8_t position;
};
static_assert(sizeof(PMSG_REQ_JEWEL_UNMIX) == 7);
#pragma pack(pop)

// The serial sweep stops a request with copied serials (their user is disconnected).
bool SerialsClean(int index)
{
    int found = 0;
    gObjItemSerialCheck(index, found);
    return found == 0;
}
} // namespace

void CGJewelMixRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_REQ_JEWEL_MIX>(packet, length, index, "CJewelMixSystem::MixJewel");
    if (m == nullptr || !SerialsClean(index))
        return;
    g_JewelMixSystem.MixJewel(index, m->kind, m->packSize);
}

void CGJewelUnMixRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_REQ_JEWEL_UNMIX>(packet, length, index, "CJewelMixSystem::UnMixJewel");
    if (m == nullptr || !SerialsClean(index))
        return;
    g_JewelMixSystem.UnMixJewel(index, m->kind, m->level, m->position);
}
