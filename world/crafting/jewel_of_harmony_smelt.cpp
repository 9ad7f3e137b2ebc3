// The harmony NPCs' jobs: refining items into refining stones, restoring strengthened items, smelting an option
// level up with a refining stone, and opening the combination box at the three NPCs.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/links/save_logs.h"

#include <pugixml.hpp>

using namespace mix;

namespace
{
constexpr int kLastBagPosition = 203;
constexpr int kMaxSmeltLevel = 13;
constexpr uint32_t kKindChaosBox = 7;
constexpr int kTextHarmonyMixOff = 279;
constexpr int kTextSmeltOff = 280;
constexpr int kTextRefiningOff = 282;
constexpr int kTextRestoreOff = 283;
constexpr int kTextAtLimit = 269;
constexpr int kTextAtEnd = 270;
constexpr int kTextSmeltFailed = 276;
constexpr int kTextSmeltDone = 277;
constexpr int kTextPersonalShop = 112;

void Tell(int index, int text)
{
    GCNoticeSend(gLanguage.GetText(text), index, 1);
}

const char* ItemName(const CItem& item)
{
    return ItemAttribute[item.m_Code].Name;
}

// The refining box: how many items may be refined and how many others lie beside them.
struct RefiningCount
{
    int smeltable = 0;
    int others = 0;
    int excellent = 0;
};

RefiningCount CountRefining(OBJECT_DATA& o)
{
    RefiningCount c;
    ForEachBoxItem(o, [&c](int, const CItem& item) {
        if (gJewelOfHarmonySystem.IsSmeltableItem(item))
        {
            ++c.smeltable;
            if (item.IsExcellentOrSocketed())
                ++c.excellent;
        }
        else
            ++c.others;
    });
    return c;
}

struct Stone
{
    int code;
    int rate;
    int normal; // 1 for the lower stone, 0 for the higher, as the log lines say
};

Stone StoneFor(bool excellent)
{
    const HarmonySettings& s = gJewelOfHarmonySystem.Settings();
    if (excellent)
        return {ItemCode(14, 44), s.HigherRefiningStoneMixSuccessRate, 0};
    return {ItemCode(14, 43), s.LowerRefiningStoneMixSuccessRate, 1};
}

Result StoneResult(const Stone& stone)
{
    Result r;
    r.code = stone.code;
    r.durability = 1;
    return r;
}

// The box user of a harmony combination, the box locked; null when there is no box or the combination is off
// (its notice told).
OBJECT_DATA* LockedHarmonyBox(int index, int32_t enabled, int offText)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return nullptr;
    if (enabled != 1)
    {
        Tell(index, offText);
        return nullptr;
    }
    u->ChaosLock = 1;
    return u;
}

void SendHarmonyWindow(int index, uint8_t window, uint8_t first, uint8_t second)
{
    const uint8_t frame[11] = {0xC3, 0x0B, 0x30, window, first, second};
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace

void CJewelOfHarmonySystem::LoadSmeltItems(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), parsed.description());
        return;
    }
    smeltLimits_.clear();
    const pugi::xml_node root = doc.child("HarmonySystem");
    for (pugi::xml_node section = root.child("Section"); section; section = section.next_sibling())
    {
        if (section.type() != pugi::node_element)
            continue;
        const int category = section.attribute("ID").as_int();
        for (pugi::xml_node item = section.child("Item"); item; item = item.next_sibling())
        {
            if (item.type() != pugi::node_element)
                continue;
            const int index = item.attribute("Index").as_int();
            const int code = category * 512 + index;
            const bool known = category >= 0 && category <= 31 && index >= 0 && index <= 511 &&
                               IsValidItemCode(code) && ItemAttribute[code].Width != 0 &&
                               ItemAttribute[code].Height != 0;
            if (!known)
            {
                gLog.MsgBox("ERROR - Wrong Item found (%d) in (%s)", code, path.c_str());
                continue;
            }
            smeltLimits_[code] = item.attribute("ReqLevel").as_int();
        }
    }
}

// ---- refining ------------------------------------------------------------------------------------------------

void CJewelOfHarmonySystem::RefiningStoneMix(int index)
{
    OBJECT_DATA* u = LockedHarmonyBox(index, settings_.RefiningStoneMix, kTextRefiningOff);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const RefiningCount c = CountRefining(o);
    if (c.smeltable != 1 || c.others != 0)
        return Refuse(o, MIX_FAIL);
    const Stone stone = StoneFor(c.excellent == 1);
    const Fee fee = MixFee(index, settings_.RefiningStoneMixReqMoney);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] - Mix Start");
    const int r = Rand100();
    const int charge = static_cast<int>(fee.charge);
    if (r < stone.rate)
    {
        AskResult(o, StoneResult(stone));
        gObjInventoryCommit(index);
        gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] Smelting Stone Normal[%d] Mix Success [%s][%s], Money(%d-%d) "
                    "Rate(%d/%d)",
                    stone.normal, o.AccountID, o.Name, o.Money, charge, r, stone.rate);
    }
    else
    {
        FailRoll(o);
        gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] Smelting Stone Normal[%d] Mix Fail [%s][%s], Money : %d-%d "
                    "Rate(%d/%d)",
                    stone.normal, o.AccountID, o.Name, o.Money, charge, r, stone.rate);
    }
    o.ChaosLock = 0;
}

void CJewelOfHarmonySystem::RefiningStoneMassMix(int index, int count)
{
    OBJECT_DATA* u = LockedHarmonyBox(index, settings_.RefiningStoneMix, kTextRefiningOff);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const RefiningCount c = CountRefining(o);
    if (count < 1 || c.smeltable != count || c.others != 0 || (c.excellent != 0 && c.excellent != count))
        return Refuse(o, MIX_FAIL);
    const Stone stone = StoneFor(c.excellent == count);
    const Fee fee = MixFee(index, static_cast<int64_t>(settings_.RefiningStoneMixReqMoney) * count);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] - Mix Start");
    const int charge = static_cast<int>(fee.charge);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        const int r = Rand100();
        if (r < stone.rate)
        {
            run.Success(i);
            gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] Smelting Stone Normal[%d] Mass Mix (%d) Success [%s][%s], "
                        "Money(%d-%d) Rate(%d/%d)",
                        stone.normal, i, o.AccountID, o.Name, o.Money, charge, r, stone.rate);
        }
        else
            gLog.LogAdd("[JewelOfHarmony][Smelt Item Mix] Smelting Stone Normal[%d] Mass Mix Fail (%d) [%s][%s], "
                        "Money : %d-%d Rate(%d/%d)",
                        stone.normal, i, o.AccountID, o.Name, o.Money, charge, r, stone.rate);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        g_MixSystem.ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        o.ChaosLock = 0;
        return;
    }
    // The lock stays until the last stone is placed.
    run.AskResults(StoneResult(stone));
}

// ---- restore -------------------------------------------------------------------------------------------------

void CJewelOfHarmonySystem::RestoreStrengthenItem(int index)
{
    OBJECT_DATA* u = LockedHarmonyBox(index, settings_.RestoreStrengthenItem, kTextRestoreOff);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int found = 0;
    CItem* item = nullptr;
    ForEachBoxItem(o, [&](int, CItem& boxItem) {
        if (HasHarmonyOption(boxItem))
        {
            ++found;
            item = &boxItem;
        }
    });
    if (found != 1)
        return Refuse(o, MIX_FAIL);
    const int option = GetHarmonyOptionType(*item);
    const int level = GetHarmonyOptionLevel(*item);
    const HarmonyOptionRecord* record = Record(GetHarmonyItemClass(*item), option);
    if (record == nullptr || level >= HARMONY_LEVEL_COUNT || record->ReqMoney[level] < 0)
        return Refuse(o, MIX_FAIL);
    const Fee fee = MixFee(index, record->ReqMoney[level]);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    gLog.LogAdd("[JewelOfHarmony][Restore Item] - Restore Start");
    gLog.LogAdd("[JewelOfHarmony][Restore Item] Restore Strengtened Item [%s][%s] Name[%s] ItemType[%d] "
                "Serial[%lld] OptionType[%d] OptionLevel [%d] Money %d-%d",
                o.AccountID, o.Name, ItemName(*item), item->m_Code, static_cast<long long>(item->m_Serial), option,
                level, o.Money, static_cast<int>(fee.charge));
    item->m_Harmony = 0;
    GCChaosBoxItemListSend(index, false);
    o.ChaosLock = 0;
}

// ---- smelting with a refining stone --------------------------------------------------------------------------

int CJewelOfHarmonySystem::SmeltItem(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (settings_.SmeltItem == 0)
    {
        Tell(index, kTextSmeltOff);
        return 0;
    }
    if (source < 0 || source > kLastBagPosition || target < 0 || target > kLastBagPosition ||
        !o.pInventory[source].IsItem() || !o.pInventory[target].IsItem())
        return 0;
    CItem& item = o.pInventory[target];
    if (!HasHarmonyOption(item))
    {
        gLog.LogAdd("[JewelOfHarmony][Smelt Item] Not Strengten Item [%s][%s]", o.AccountID, o.Name);
        return 0;
    }
    const int level = GetHarmonyOptionLevel(item);
    if (level >= item.m_Level || level == kMaxSmeltLevel)
    {
        Tell(index, item.m_Level >= kMaxSmeltLevel ? kTextAtEnd : kTextAtLimit);
        gLog.LogAdd("[JewelOfHarmony][Smelt Item] Already Have Max OptionLevel [%s][%s] OptionLevel [%d] ItemLevel "
                    "[%d]",
                    o.AccountID, o.Name, level, item.m_Level);
        return 0;
    }
    const int itemClass = GetHarmonyItemClass(item);
    const int option = GetHarmonyOptionType(item);
    if (itemClass == HARMONY_GROUP_WEAPON && option == 1 &&
        GetHarmonyOptionValue(HARMONY_GROUP_WEAPON, 1, level + 1) + item.m_DamageMin > item.m_DamageMax - 1)
    {
        Tell(index, kTextAtEnd);
        return 0;
    }
    const int normal = o.pInventory[source].m_Code == lowerStone_ ? 1 : 0;
    const int rate = normal == 1 ? settings_.SmeltingItemSuccessRate_Normal : settings_.SmeltingItemSuccessRate_Enhanced;
    const int r = platform::rand() % 100;
    const long long serial = static_cast<long long>(item.m_Serial);
    if (r < rate)
    {
        item.m_Harmony = static_cast<uint8_t>((item.m_Harmony & 0xF0) | ((level + 1) & 0x0F));
        Tell(index, kTextSmeltDone);
        gLog.LogAdd("[JewelOfHarmony][Smelt Item] Smelt Item Success by Normal[%d] [%s][%s] Name[%s] Type [%d] Serial "
                    "[%lld] Rate(%d/%d) Level(%d->%d)",
                    normal, o.AccountID, o.Name, ItemName(item), item.m_Code, serial, r, rate, level, level + 1);
    }
    else
    {
        const HarmonyOptionRecord* record = Record(itemClass, option);
        const int start = record != nullptr ? record->ReqLevel : 0;
        item.m_Harmony = static_cast<uint8_t>((item.m_Harmony & 0xF0) | (start & 0x0F));
        Tell(index, kTextSmeltFailed);
        gLog.LogAdd("[JewelOfHarmony][Smelt Item] Smelt Item Fail by Normal[%d] [%s][%s] Name[%s] Type [%d] Serial "
                    "[%lld] Rate(%d/%d) Level(%d->%d)",
                    normal, o.AccountID, o.Name, ItemName(item), item.m_Code, serial, r, rate, level, start & 0x0F);
    }
    return 1;
}

// ---- the NPC windows -----------------------------------------------------------------------------------------

int CJewelOfHarmonySystem::OpenHarmonyChaosBox(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    const int index = user.m_Index;
    if (user.m_IfState.use != 0)
        return 1;
    uint8_t window = 0;
    uint8_t first = 0;
    uint8_t second = 0;
    switch (npc.Class)
    {
    case 368:
        if (settings_.HarmonyJewelMix != 1)
        {
            Tell(index, kTextHarmonyMixOff);
            return 1;
        }
        window = 17;
        first = static_cast<uint8_t>(settings_.JewelOfHarmonyMixSuccessRate);
        break;
    case 369:
        if (settings_.RefiningStoneMix != 1)
        {
            GCChatTargetSend(npc.m_Index, gLanguage.GetText(kTextRefiningOff), index);
            return 1;
        }
        window = 18;
        first = static_cast<uint8_t>(settings_.LowerRefiningStoneMixSuccessRate);
        second = static_cast<uint8_t>(settings_.HigherRefiningStoneMixSuccessRate);
        break;
    case 370:
        if (settings_.RestoreStrengthenItem != 1)
        {
            GCChatTargetSend(npc.m_Index, gLanguage.GetText(kTextRestoreOff), index);
            return 1;
        }
        window = 19;
        break;
    default:
        gLog.LogAdd("[JewelOfHarmony][%s][%s] Open Chaos Box Failed NpcType [%d]", user.AccountID, user.Name,
                    npc.Class);
        return 1;
    }
    if (gConfigArdo.EnableChaosMachine != 1)
        return 1;
    if (user.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[JewelOfHarmony][%s][%s] is Already Opening PShop, ChaosBox Failed", user.AccountID, user.Name);
        Tell(index, kTextPersonalShop);
        return 1;
    }
    user.ChaosMixRequested = 0;
    user.m_IfState.use = 1;
    user.m_IfState.type = kKindChaosBox;
    SendHarmonyWindow(index, window, first, second);
    gObjInventoryTransaction(index);
    gLog.LogAdd("[JewelOfHarmony][%s][%s] Open Chaos Box", user.AccountID, user.Name);
    gObjLogInventoryItems(&user, 0);
    gObjLogWarehouseItems(&user);
    const uint8_t tax[6] = {0xC1, 0x06, 0xB2, 0x1A, 1,
                            static_cast<uint8_t>(gMomentMixTaxRate.Ask(index).value_or(0))};
    ClientPacketSend(index, tax, sizeof(tax));
    return 1;
}
