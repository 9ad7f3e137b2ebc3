// The item level combination (+10 to +15), the set item combination and the socket weapons.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/random.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/notice_senders.h"

#include <algorithm>
#include <array>

using namespace mix;

namespace
{
constexpr int kSetStone = ItemCode(14, 27);
constexpr int kItemLevelNotice = 611;

// The four +15 notice switches: plain, enhanced, socket item, plain pentagram item.
int NoticeClass(const CItem& item)
{
    const int code = item.m_Code;
    const bool wing = (code >= ItemCode(12, 0) && code <= ItemCode(12, 6)) ||
                      (code >= ItemCode(12, 32) && code <= ItemCode(12, 39)) || code == ItemCode(12, 269) ||
                      code == ItemCode(12, 270) || code == ItemCode(13, 30);
    if (wing)
        return 0;
    const bool socketItem = ItemAttribute[code].Type == ITEM_TYPE_SOCKET;
    const bool enhanced = item.IsExcellentOrSocketed() != 0 || item.m_SetOption != 0 || item.m_Option380 != 0;
    if (socketItem)
        return 2;
    if (enhanced)
        return 1;
    return gPentagramSystem.IsPentagramItem(code) ? 3 : 0;
}

bool NoticeOn(const ChaosUpgradeRecord& table, int noticeClass)
{
    switch (noticeClass)
    {
    case 1:
        return table.PlusItemMix15ResultNotice_Enhanced != 0;
    case 2:
        return table.PlusItemMix15ResultNotice_Socket != 0;
    case 3:
        return table.PlusItemMix15ResultNotice_Pentagram != 0;
    default:
        return table.PlusItemMix15ResultNotice != 0;
    }
}

// The maximum durability of the item as it will be, in the proportion the item held of its old maximum.
float ScaleDurability(const CItem& before, int newLevel, int newSet)
{
    const bool socketItem = ItemAttribute[before.m_Code].Type == ITEM_TYPE_SOCKET;
    const int oldMax = CalcItemDurability(before.m_Code, before.m_Level, before.m_Excellent,
                                          socketItem ? 0 : before.m_SetOption, nullptr);
    const int newMax =
        CalcItemDurability(before.m_Code, newLevel, before.m_Excellent, socketItem ? 0 : newSet, nullptr);
    return oldMax > 0 ? static_cast<float>(newMax) * before.m_Durability / static_cast<float>(oldMax)
                      : static_cast<float>(newMax);
}

// The changed item alone at position 0, answered with code 1.
void PutBackAlone(OBJECT_DATA& o, const CItem& item)
{
    g_MixSystem.ClearChaosBox(o.m_Index);
    o.pChaosBox[0] = item;
    gObjChaosBoxMapUpdate(o.m_Index, 0, GRID_TAKEN);
    g_MixSystem.ChaosMixResultMsg(o.m_Index, MIX_SUCCESS, &o.pChaosBox[0], 0);
}

// Socket weapon recipes by the recipe item (14,190 + a): two materials with their counts, and the result.
struct SocketWeaponRecipe
{
    int first;
    int firstCount;
    int second;
    int secondCount;
    int result;
};
constexpr std::array<SocketWeaponRecipe, 12> kSocketWeapons = {{
    {ItemCode(14, 180), 2, ItemCode(14, 188), 1, ItemCode(0, 29)},
    {ItemCode(14, 181), 2, ItemCode(14, 185), 1, ItemCode(0, 36)},
    {ItemCode(14, 182), 2, ItemCode(14, 188), 1, ItemCode(0, 37)},
    {ItemCode(14, 183), 2, ItemCode(14, 185), 1, ItemCode(3, 12)},
    {ItemCode(14, 182), 2, ItemCode(14, 186), 1, ItemCode(2, 20)},
    {ItemCode(14, 180), 2, ItemCode(14, 185), 1, ItemCode(4, 25)},
    {ItemCode(14, 187), 1, ItemCode(14, 184), 2, ItemCode(4, 26)},
    {ItemCode(14, 182), 2, ItemCode(14, 185), 1, ItemCode(5, 35)},
    {ItemCode(14, 186), 1, ItemCode(14, 184), 2, ItemCode(5, 37)},
    {ItemCode(14, 188), 1, ItemCode(14, 184), 2, ItemCode(0, 30)},
    {ItemCode(14, 187), 1, ItemCode(14, 181), 2, ItemCode(2, 19)},
    {ItemCode(14, 184), 2, ItemCode(14, 185), 1, ItemCode(5, 32)},
}};
} // namespace

void CMixSystem::PlusItemLevelMix(int index, int kind)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr || kind < 0 || kind > 5)
        return;
    OBJECT_DATA& o = *u;
    o.ChaosLock = 1;
    enum
    {
        CHAOS,
        BLESS,
        SOUL,
        AMULET,
        TARGET
    };
    const Ingredient rows[] = {{kChaosJewel, CHAOS},   {kBlessJewel, BLESS},  {kSoulJewel, SOUL},
                               {kChaosAmulet, AMULET}, {kErtelAmulet, AMULET}, {kAnyCode, TARGET, 9 + kind, 9 + kind}};
    const BoxCount n = CountBox(o, rows);
    const int amulets = n[AMULET];
    const int target = n.Last(TARGET);
    if (n[CHAOS] != 1 || n[BLESS] < kind + 1 || n[SOUL] < kind + 1 || n[TARGET] != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    const CItem& item = o.pChaosBox[target];
    const uint8_t vip = VipType(o);
    const ChaosUpgradeRecord& table = gConfigArdo.UpgradeRecordForVip(vip);
    int rate = table.PlusItemLevelMixRate[kind] + (item.m_LuckFlag != 0 ? table.MixAddLuckRate : 0);
    const bool pentagram = gPentagramSystem.IsPentagramItem(item.m_Code);
    if (!(pentagram ? AddErtelCharmRate(index, rate) : AddChaosCharmRate(index, rate)))
        return Refuse(o, MIX_CHARMS_OVER);
    if (vip != 0)
        gLog.LogAdd("[PlusItemLevel] Account VIP Type: %d", vip);
    else
        gLog.LogAdd("[PlusItemLevel] Account Free");
    rate = std::min(rate, 100);
    o.ChaosSuccessRate = rate;
    // The recipe has no charge of its own: a charge left from the previous combination is not taken again.
    o.ChaosMoney = 0;
    const Fee fee = MixFee(index, o.ChaosMoney);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (Rand100() >= rate)
    {
        if (amulets > 0)
        {
            ChaosBoxKeepOnly(index, target);
            GCChaosBoxItemListSend(index, false);
            ChaosMixResultMsg(index, MIX_FAIL);
        }
        else
        {
            if (pentagram)
                gPentagramSystem.DeletePentagramItemJewels(index, item);
            FailRoll(o);
        }
        gLog.LogAdd("[PlusItemLevelMix][Failure][%s][%s] - (Type: %d, ChaosSuccessRate: %d, ChaosMoney: %d, "
                    "ChaosAmulet: %d)",
                    o.AccountID, o.Name, kind, rate, o.ChaosMoney, amulets);
        return;
    }
    CItem raised = item;
    raised.m_Level = static_cast<int16_t>(item.m_Level + 1);
    raised.m_Durability = ScaleDurability(item, raised.m_Level, item.m_SetOption);
    PutBackAlone(o, raised);
    if (kind == 5 && NoticeOn(table, NoticeClass(raised)))
        GCNoticeSendAllType(FormatLanguageText(kItemLevelNotice, o.Name, ItemAttribute[raised.m_Code].Name).c_str(), 0);
    gLog.LogAdd("[PlusItemLevelMix][Success] Account:%s - Char:%s - Level:%d  - Rate:%d", o.AccountID, o.Name,
                raised.m_Level, rate);
}

void CMixSystem::SetItemMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int chaos = 0;
    int bless = 0;
    int soul = 0;
    int stones = 0;
    int tierLevel = -1;
    int candidates = 0;
    int candidate = -1;
    int others = 0;
    int64_t materialValue = 0;
    ForEachBoxItem(o, [&](int position, const CItem& item) {
        const int code = item.m_Code;
        const int64_t value = static_cast<int64_t>(item.m_BuyPrice);
        const bool jewellery = (code >= ItemCode(13, 8) && code <= ItemCode(13, 13)) ||
                               (code >= ItemCode(13, 20) && code <= ItemCode(13, 27));
        if (code == kBlessJewel)
            materialValue += ++bless > 3 ? value : 0;
        else if (code == kSoulJewel)
            materialValue += ++soul > 3 ? value : 0;
        else if (code == kLifeJewel)
            materialValue += value;
        else if (code == kChaosJewel)
            ++chaos;
        else if (code == kSetStone)
        {
            ++stones;
            tierLevel = item.m_Level;
        }
        else if ((item.m_Level > 5 && item.IsExcellentOrSocketed() != 0) ||
                 (jewellery && item.m_Level >= 3 && item.m_OptionLevel >= 2))
        {
            if (gSetItemOption.IsSetItem(code) != 0)
            {
                ++candidates;
                candidate = position;
            }
        }
        else
            ++others;
    });
    // Another item refuses the combination once; the recipe does not go on after that answer.
    if (others > 0)
        return Refuse(o, MIX_FAIL);
    const SetItemTypeEntry* entry = candidate >= 0 ? gSetItemOption.GetSetType(o.pChaosBox[candidate].m_Code) : nullptr;
    if (chaos < 1 || bless < 3 || soul < 3 || stones != 1 || candidates != 1 || entry == nullptr ||
        (entry->MixLevelA != tierLevel && entry->MixLevelB != tierLevel))
        return Refuse(o, MIX_FAIL);
    const int rate = static_cast<int>(std::min<int64_t>(materialValue / 400000, 80));
    o.ChaosSuccessRate = rate;
    // Below a rate of 50 the charge would be negative: it counts 0 and hands out no zen.
    const Fee fee = MixFee(index, std::max<int64_t>(static_cast<int64_t>(rate - 50) * 1000000, 0), false);
    if (!CanPay(o, fee))
        return;
    const int tier = gSetItemOption.MakeSetOption(o.pChaosBox[candidate].m_Code, tierLevel);
    if (tier == 0)
        return Refuse(o, MIX_FAIL);
    Pay(o, fee);
    if (Rand100() >= rate)
        return FailRoll(o);
    const CItem& before = o.pChaosBox[candidate];
    CItem set = before;
    const int setByte = tier | (Rand100() < 80 ? 4 : 8);
    set.m_Durability = ScaleDurability(before, before.m_Level, setByte);
    set.Build(set.m_Code, set.m_SkillFlag, set.m_LuckFlag, set.m_OptionLevel, set.m_Excellent, setByte,
              set.m_Option380, set.m_Socket, set.m_SocketBonus, set.m_Period);
    PutBackAlone(o, set);
}

void CMixSystem::SocketWeaponMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int recipe = -1;
    int sockets = 0;
    std::array<int, 9> materials{}; // (14,180)-(14,188)
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const int code = item.m_Code;
        if (code >= ItemCode(14, 191) && code <= ItemCode(14, 202))
            recipe = code - ItemCode(14, 191);
        else if (code >= ItemCode(14, 180) && code <= ItemCode(14, 188))
            ++materials[static_cast<size_t>(code - ItemCode(14, 180))];
        else if (ItemAttribute[code].Type == ITEM_TYPE_SOCKET && item.m_Level >= 7 && item.m_OptionLevel > 0)
            ++sockets;
    });
    const auto count = [&](int code) { return materials[static_cast<size_t>(code - ItemCode(14, 180))]; };
    if (recipe < 0 || sockets < 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    const SocketWeaponRecipe& r = kSocketWeapons[static_cast<size_t>(recipe)];
    if (count(r.first) != r.firstCount || count(r.second) != r.secondCount)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    run.rate = gItemSocketOptionSystem.GetSocketWeaponMix();
    run.cost = gItemSocketOptionSystem.GetSocketWeaponMixCost();
    run.twister = true;
    run.tag = "[SocketWeaponMix]";
    if (!RunClassic(o, run))
        return;
    Result result;
    result.code = r.result;
    result.skill = 1;
    result.luck = platform::rand() % 10000 < 2000 ? 1 : 0;
    AskResult(o, result);
    LogFrame("[SocketWeaponMix]", true, o);
}
