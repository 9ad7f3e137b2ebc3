#include "world/items/custom_jewels.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/items/lucky_armour_codes.h"
#include "world/items/companion_kinds.h"
#include "world/base/language_system.h"
#include "world/items/appearance.h"
#include "world/data/items/box_grid.h"
#include "world/items/excellent_options.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_rebuild.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/xml_list.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <algorithm>
#include <pugixml.hpp>

cNewJewels g_NewJewels;

namespace
{
constexpr int kLastBagPosition = 203;
constexpr int kMaxLevel = 15;
constexpr uint8_t kNoSocket = 255;
constexpr uint8_t kEmptySocket = 254;
constexpr int kWingFirst = ItemCode(12, 280);
constexpr int kWingLast = ItemCode(12, 282);

// The language texts of one jewel's refusals and outcomes; 0 where the jewel has no such rule.
struct JewelTexts
{
    int alreadyLucky, luckyArmour, errtel, pentagram, socketItem, disabled, noRule, setItem, timeLimited, level15,
        socketLimit, success, failure;
};

struct JewelKindInfo
{
    const char* root;
    const char* tag; // "[Custom Jewel of %s]"
    int32_t defaultRate;
    int32_t defaultMaxExcOpt;
    JewelTexts texts;
};

constexpr JewelKindInfo kKinds[] = {
    {"JewelOfExellent", "Excellent", 100, 3, {0, 734, 735, 736, 737, 738, 904, 900, 901, 0, 0, 902, 903}},
    {"JewelOfLuck", "Luck", 0, 0, {924, 905, 906, 907, 0, 908, 913, 909, 910, 0, 0, 911, 912}},
    {"JewelOfLevel", "Level", 0, 0, {0, 935, 936, 937, 0, 938, 944, 939, 940, 941, 0, 942, 943}},
    {"JewelOfSocket", "Socket", 0, 0, {0, 954, 0, 955, 0, 956, 962, 957, 958, 0, 959, 960, 961}},
};

const JewelKindInfo& Info(CustomJewelKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

// The three wing jewels: the wing levels each accepts, its chance of +1 and its notice for another item.
struct WingJewel
{
    int firstLevel;
    int lastLevel;
    int chance;
    const char* wrongItem; // null: refused without a notice
};

constexpr WingJewel kBasicWingJewel{0, 5, 100, nullptr};
constexpr WingJewel kLesserPurpleJewel{6, 8, 65, "[Jewel of Purple (Lesser)] Cannot be used on this Item."};
constexpr WingJewel kGemOfUpgrade{9, 14, 60, "[Gem Of Upgrade] Cannot be used on this Item."};

// The refill of position code 0xFD ends every use, refused or not.
void Refill(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
}

bool Refuse(const OBJECT_DATA& o)
{
    Refill(o);
    return false;
}

void Tell(const OBJECT_DATA& o, int text)
{
    gObjSendFormattedNotice(o.m_Index, "%s", gLanguage.GetText(text));
}

bool RefuseWith(const OBJECT_DATA& o, int text)
{
    Tell(o, text);
    return Refuse(o);
}

bool BothPresent(const OBJECT_DATA& o, int source, int target)
{
    if (o.pInventory == nullptr || source < 0 || target < 0 || source > kLastBagPosition ||
        target > kLastBagPosition)
        return false;
    return o.pInventory[source].IsItem() && o.pInventory[target].IsItem();
}

bool IsErrtelCode(int code)
{
    const int index = ItemIndex(code);
    return (ItemCategory(code) == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310);
}

// New maximum x current / stored maximum. An item whose stored maximum is 0 keeps its durability: there is
// nothing to scale from, and the division would make it infinite.
void RescaleDurability(CItem& item, int newMaximum)
{
    const int stored = static_cast<int>(item.m_MaxDurability);
    if (stored <= 0)
        return;
    item.m_Durability = static_cast<float>(newMaximum * static_cast<int>(item.m_Durability) / stored);
}

void RemoveJewel(OBJECT_DATA& o, int source)
{
    gObjInventoryMapUpdate(o.m_Index, source, GRID_FREE);
    o.pInventory[source].Clear();
}

// What every use that went ahead ends with; change runs after the durability step (luck and level).
template <typename Change>
void Complete(OBJECT_DATA& o, int source, int target, Change change)
{
    CItem& item = o.pInventory[target];
    gObjMakeAppearance(o.m_Index);
    RescaleDurability(item, CurrentMaximumDurability(item));
    change(item);
    RemoveJewel(o, source);
    GCInventoryItemOneSend(o.m_Index, target);
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(source), 1);
    RebuildWithOwnOptions(item);
}

void RollExcellent(CItem& item, int count)
{
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    ExtraOptionList list;
    std::copy(std::begin(item.m_Socket), std::end(item.m_Socket), std::begin(list));
    const int mask = attr.KindA == 6 ? ExcellentOptionsRollSpecialCount(attr.KindA, attr.KindB, list, count)
                                     : ExcellentOptionsRollCount(attr.KindA, list, count);
    std::copy(std::begin(list), std::end(list), std::begin(item.m_Socket));
    item.m_Excellent = static_cast<uint8_t>(mask);
}

void OpenSocket(CItem& item)
{
    uint8_t* slot = std::find(std::begin(item.m_Socket), std::end(item.m_Socket), kNoSocket);
    if (slot != std::end(item.m_Socket))
        *slot = kEmptySocket;
}
} // namespace

void cNewJewels::Load(CustomJewelKind kind, const std::string& path)
{
    const JewelKindInfo& info = Info(kind);
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[Custom Jewel of %s] File %s not found!", info.tag, path.c_str());
        return;
    }
    std::vector<CustomJewelRule>& rules = rules_[static_cast<int>(kind)];
    rules.clear();
    ForEachListElement(doc.child(info.root), "Jewel", [&](const pugi::xml_node& row) {
        CustomJewelRule r;
        r.Enable = row.attribute("Enable").as_bool(false) ? 1 : 0;
        r.ItemCat = row.attribute("ItemCat").as_int(0);
        r.ItemIndex = row.attribute("ItemIndex").as_int(0);
        r.SuccesRate = row.attribute("SuccesRate").as_int(info.defaultRate);
        r.SupportMaxExcOpt = row.attribute("SupportMaxExcOpt").as_int(info.defaultMaxExcOpt);
        r.SupportSetItem = row.attribute("SupportSetItem").as_int(0);
        r.MaxSocketSlot = row.attribute("MaxSocketSlot").as_int(0);
        rules.push_back(r);
    });
}

void cNewJewels::LoadJewelOfExcellent(const std::string& path)
{
    Load(CustomJewelKind::Excellent, path);
}

void cNewJewels::LoadJewelOfLuck(const std::string& path)
{
    Load(CustomJewelKind::Luck, path);
}

void cNewJewels::LoadJewelOfLevel(const std::string& path)
{
    Load(CustomJewelKind::Level, path);
}

void cNewJewels::LoadJewelOfSocket(const std::string& path)
{
    Load(CustomJewelKind::Socket, path);
}

bool cNewJewels::UseCustom(CustomJewelKind kind, OBJECT_DATA& o, int source, int target)
{
    const JewelTexts& t = Info(kind).texts;
    if (!BothPresent(o, source, target))
        return Refuse(o);
    CItem& item = o.pInventory[target];
    const int code = item.m_Code;
    if (kind == CustomJewelKind::Luck && item.m_LuckFlag != 0)
        return RefuseWith(o, t.alreadyLucky);
    if (IsLuckyArmourCode(code))
        return RefuseWith(o, t.luckyArmour);
    if (t.errtel != 0 && IsErrtelCode(code))
        return RefuseWith(o, t.errtel);
    if (gPentagramSystem.IsErrtel(code))
        return RefuseWith(o, t.pentagram);
    if (kind == CustomJewelKind::Excellent && ItemAttribute[code].Type == ITEM_TYPE_SOCKET)
        return RefuseWith(o, t.socketItem);
    if (IsCompanionCode(code))
        return Refuse(o);

    const CustomJewelRule* rule = nullptr;
    for (const CustomJewelRule& r : Rules(kind))
    {
        if (r.Enable == 0)
            return RefuseWith(o, t.disabled);
        if (ItemCode(r.ItemCat, r.ItemIndex) == code)
        {
            rule = &r;
            break;
        }
    }
    if (rule == nullptr)
        return RefuseWith(o, t.noRule);

    const bool setItem = item.GetSetTypeBits() == 1;
    if (setItem && (kind == CustomJewelKind::Socket || rule->SupportSetItem == 0))
        return RefuseWith(o, t.setItem);
    if ((item.m_Period & 1) != 0)
        return RefuseWith(o, t.timeLimited);
    if (kind == CustomJewelKind::Level && item.m_Level == kMaxLevel)
        return RefuseWith(o, t.level15);
    if (kind == CustomJewelKind::Socket)
    {
        const auto sockets = std::count_if(std::begin(item.m_Socket), std::end(item.m_Socket),
                                           [](uint8_t s) { return s != kNoSocket; });
        if (sockets >= rule->MaxSocketSlot)
        {
            const std::string text =
                FillFirstTextField(gLanguage.GetText(t.socketLimit), 'd', std::to_string(rule->MaxSocketSlot));
            gObjSendFormattedNotice(o.m_Index, "%s", text.c_str());
            return Refuse(o);
        }
    }

    const bool success = platform::rand() % 100 < rule->SuccesRate;
    Tell(o, success ? t.success : t.failure);
    if (success && kind == CustomJewelKind::Excellent)
        RollExcellent(item, rule->SupportMaxExcOpt);
    if (success && kind == CustomJewelKind::Socket)
        OpenSocket(item);
    Complete(o, source, target, [&](CItem& changed) {
        if (success && kind == CustomJewelKind::Luck)
            changed.m_LuckFlag = static_cast<uint8_t>(changed.m_LuckFlag + 1);
        if (success && kind == CustomJewelKind::Level)
            changed.m_Level = kMaxLevel;
    });
    gLog.LogAddColor(success ? RGB(0, 128, 0) : RGB(255, 0, 0), "[Custom Jewel of %s] ItemName: %s  -  SuccessRate: %d",
                     Info(kind).tag, ItemAttribute[code].Name, rule->SuccesRate);
    Refill(o);
    return true;
}

bool cNewJewels::UseJewelOfExcellent(OBJECT_DATA& obj, int source, int target)
{
    return UseCustom(CustomJewelKind::Excellent, obj, source, target);
}

bool cNewJewels::UseJewelOfLuck(OBJECT_DATA& obj, int source, int target)
{
    return UseCustom(CustomJewelKind::Luck, obj, source, target);
}

bool cNewJewels::UseJewelOfLevel(OBJECT_DATA& obj, int source, int target)
{
    return UseCustom(CustomJewelKind::Level, obj, source, target);
}

bool cNewJewels::UseJewelOfSocket(OBJECT_DATA& obj, int source, int target)
{
    return UseCustom(CustomJewelKind::Socket, obj, source, target);
}

namespace
{
// The common checks of the three wing jewels; true when the roll may be made.
bool WingAccepts(const WingJewel& jewel, const OBJECT_DATA& o, int source, int target)
{
    if (!BothPresent(o, source, target))
        return Refuse(o);
    const CItem& wing = o.pInventory[target];
    if (wing.m_Code < kWingFirst || wing.m_Code > kWingLast)
    {
        if (jewel.wrongItem != nullptr)
            gObjSendFormattedNotice(o.m_Index, "%s", jewel.wrongItem);
        return Refuse(o);
    }
    if (wing.m_Level < jewel.firstLevel || wing.m_Level > jewel.lastLevel)
        return Refuse(o);
    return true;
}

// The level moves first; the durability then scales to the maximum of the new level.
bool FinishWing(OBJECT_DATA& o, int source, int target, int level)
{
    o.pInventory[target].m_Level = static_cast<int16_t>(level);
    Complete(o, source, target, [](CItem&) {});
    Refill(o);
    return true;
}

bool UseBandJewel(const WingJewel& jewel, bool failureDrops, OBJECT_DATA& o, int source, int target)
{
    if (!WingAccepts(jewel, o, source, target))
        return false;
    const int level = o.pInventory[target].m_Level;
    const bool success = platform::rand() % 100 < jewel.chance;
    return FinishWing(o, source, target, success ? level + 1 : (failureDrops ? level - 1 : level));
}
} // namespace

bool cNewJewels::UseWingJewel(OBJECT_DATA& obj, int source, int target)
{
    return UseBandJewel(kBasicWingJewel, false, obj, source, target);
}

bool cNewJewels::UseLesserPurpleJewel(OBJECT_DATA& obj, int source, int target)
{
    return UseBandJewel(kLesserPurpleJewel, true, obj, source, target);
}

bool cNewJewels::UseGemOfUpgrade(OBJECT_DATA& o, int source, int target)
{
    if (!WingAccepts(kGemOfUpgrade, o, source, target))
        return false;
    CItem& wing = o.pInventory[target];
    const int level = wing.m_Level;
    if (platform::rand() % 100 < kGemOfUpgrade.chance)
    {
        gObjSendFormattedNotice(o.m_Index, "%s", "[Gem Of Upgrade][Successfull] Upgrade Wing.");
        wing.m_Level = static_cast<int16_t>(level + 1);
        // The full maximum of the new level, without set bits or sockets, in place of the scaled durability.
        const int full = CalcItemDurability(wing.m_Code, wing.m_Level, wing.IsExcellentOrSocketed(), 0, nullptr);
        Complete(o, source, target, [full](CItem& w) { w.m_Durability = static_cast<float>(full); });
        Refill(o);
        return true;
    }
    if (level <= 12)
    {
        gObjSendFormattedNotice(o.m_Index, "%s", "[Gem of Upgrade][Fail] Make to +9.");
        return FinishWing(o, source, target, 9);
    }
    // A failure at +13 or +14 costs the wings as well as the gem.
    gObjSendFormattedNotice(o.m_Index, "%s", "[Gem Of Upgrade][Fail] Wing delete.");
    gObjMakeAppearance(o.m_Index);
    RemoveJewel(o, source);
    gObjInventoryMapUpdate(o.m_Index, target, GRID_FREE);
    wing.Clear();
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(target), 1);
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(source), 1);
    Refill(o);
    return true;
}

void cNewJewels::UseJewel(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || source < 0 || source > kLastBagPosition)
        return;
    OBJECT_DATA& o = gObj[index];
    using Handler = bool (cNewJewels::*)(OBJECT_DATA&, int, int);
    static constexpr Handler kHandlers[] = {
        &cNewJewels::UseWingJewel,        // 14,500
        &cNewJewels::UseLesserPurpleJewel, // 14,501
        &cNewJewels::UseJewelOfLevel,     // 14,502
        &cNewJewels::UseJewelOfExcellent, // 14,503
        &cNewJewels::UseJewelOfSocket,    // 14,504
        &cNewJewels::UseJewelOfLuck,      // 14,505
        &cNewJewels::UseGemOfUpgrade,     // 14,506
    };
    const int slot = o.pInventory[source].m_Code - ItemCode(14, 500);
    if (slot < 0 || slot >= static_cast<int>(std::size(kHandlers)))
        return;
    (this->*kHandlers[slot])(o, source, target);
}
