// Stat fruits, bless and soul potions, shield potions, the gemstone refinement, the jewel-set stone and the boxes.
#include "common/log.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/frame/config_ardo.h"
#include "world/frame/language_system.h"
#include "world/frame/random.h"
#include "world/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/objects/formatted_notice.h"
#include "world/protocol/chaos_box_requests.h"

#include <algorithm>

using namespace mix;

namespace
{
constexpr int kPotion = ItemCode(14, 7);
constexpr int kFruit = ItemCode(13, 15);
constexpr int kGemstone = ItemCode(14, 41);
constexpr int kRefinedGemstone = ItemCode(14, 42);
constexpr int kMaxPotionJewels = 25;
constexpr int kTooManyJewelsText = 182;
constexpr int kHarmonyMixOffText = 279;

void Notice(const OBJECT_DATA& o, int text)
{
    gObjSendFormattedNotice(o.m_Index, "%s", gLanguage.GetText(text));
}

// The count of the jewel when the box holds nothing else; -1 when it holds another item.
int OnlyJewels(OBJECT_DATA& o, int code)
{
    int count = 0;
    bool other = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == code)
            ++count;
        else
            other = true;
    });
    return other ? -1 : count;
}

// The bless (level 0) and soul (level 1) potions.
struct PotionRecipe
{
    const char* tag;
    int jewel;
    int cost;
    uint8_t level;
};
constexpr PotionRecipe kBlessPotion = {"[BlessPotionMix]", kBlessJewel, 100000, 0};
constexpr PotionRecipe kSoulPotion = {"[SoulPotionMix]", kSoulJewel, 50000, 1};

void PotionMix(OBJECT_DATA& o, const PotionRecipe& p)
{
    o.ChaosLock = 1;
    const int jewels = OnlyJewels(o, p.jewel);
    if (jewels < 1)
    {
        o.ChaosLock = 0;
        return;
    }
    if (jewels > kMaxPotionJewels)
    {
        Notice(o, kTooManyJewelsText);
        return Refuse(o, MIX_FAIL);
    }
    o.ChaosSuccessRate = 100;
    const Fee fee = MixFee(o.m_Index, p.cost);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (Rand100() >= o.ChaosSuccessRate)
        return FailRoll(o);
    Result r;
    r.code = kPotion;
    r.level = p.level;
    r.durability = static_cast<uint8_t>(10 * jewels);
    AskResult(o, r);
    gObjInventoryCommit(o.m_Index);
}

void PotionMassMix(OBJECT_DATA& o, const PotionRecipe& p, int count)
{
    o.ChaosLock = 1;
    if (count < 1 || OnlyJewels(o, p.jewel) != count)
    {
        o.ChaosLock = 0;
        return;
    }
    if (count > kMaxPotionJewels)
    {
        Notice(o, kTooManyJewelsText);
        return Refuse(o, MIX_FAIL);
    }
    gLog.LogAdd("%s Chaos Mix Start", p.tag);
    const int rate = 100;
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(o.m_Index, static_cast<int64_t>(count) * p.cost);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        const bool success = Rand100() < rate;
        if (success)
            run.Success(i);
        gLog.LogAdd("%s [%s][%s] Mass Combination ID:%d %s %d Money : %d-%d", p.tag, o.AccountID, o.Name, i,
                    success ? "Success" : "Fail", rate, o.Money, o.ChaosMoney);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        g_MixSystem.ClearChaosBox(o.m_Index);
        GCChaosBoxItemListSend(o.m_Index, false);
        run.Send(count, MIX_FAIL);
        gLog.LogAdd("%s [%s][%s] CBMix Fail %d Money : %d-%d", p.tag, o.AccountID, o.Name, rate, o.Money,
                    o.ChaosMoney);
        o.ChaosLock = 0;
        return;
    }
    Result r;
    r.code = kPotion;
    r.level = p.level;
    r.durability = 10;
    run.AskResults(r);
}

// The shield potions of levels 1-3: the small potion of the level, its rate, cost and result.
struct ShieldPotionRecipe
{
    int material;
    int32_t ChaosMachineSettings::*rate;
    int32_t ChaosMachineSettings::*money;
    int result;
};
constexpr ShieldPotionRecipe kShieldPotions[3] = {
    {ItemCode(14, 3), &ChaosMachineSettings::ShieldPotionLv1MixSuccessRate,
     &ChaosMachineSettings::ShieldPotionLv1MixMoney, ItemCode(14, 35)},
    {ItemCode(14, 38), &ChaosMachineSettings::ShieldPotionLv2MixSuccessRate,
     &ChaosMachineSettings::ShieldPotionLv2MixMoney, ItemCode(14, 36)},
    {ItemCode(14, 39), &ChaosMachineSettings::ShieldPotionLv3MixSuccessRate,
     &ChaosMachineSettings::ShieldPotionLv3MixMoney, ItemCode(14, 37)},
};

// The summed durability of the level's potion; -1 when another item (charms aside, when allowed) is in the box.
int ShieldPotionAmount(OBJECT_DATA& o, int material, bool charmsAllowed)
{
    int amount = 0;
    bool other = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == material)
            amount += WholeDurability(item);
        else if (!(charmsAllowed && item.m_Code == kChaosCharm))
            other = true;
    });
    return other ? -1 : amount;
}

Result OneOf(int code)
{
    Result r;
    r.code = code;
    r.durability = 1;
    return r;
}

// The two boxes of mix 47: the result of the pair the box holds (n of each), or -1.
int PremiumBoxResult(OBJECT_DATA& o, int count)
{
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    bool other = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        switch (item.m_Code)
        {
        case ItemCode(14, 112):
            ++a;
            break;
        case ItemCode(14, 113):
            ++b;
            break;
        case ItemCode(14, 121):
            ++c;
            break;
        case ItemCode(14, 122):
            ++d;
            break;
        default:
            other = true;
        }
    });
    if (other || count < 1)
        return -1;
    if (d == count && a == count && b == 0 && c == 0)
        return ItemCode(14, 124);
    if (c == count && b == count && a == 0 && d == 0)
        return ItemCode(14, 123);
    return -1;
}
} // namespace

void CMixSystem::FruitMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int chaos = 0;
    int creation = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        chaos += item.m_Code == kChaosJewel ? 1 : 0;
        creation += item.m_Code == kCreationJewel ? 1 : 0;
    });
    if (chaos != 1 || creation != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    // A VIP type above 4 keeps the rate of the previous combination.
    run.rate = VipType(o) < CHAOS_VIP_LEVEL_COUNT ? gConfigArdo.FruitMixRateVip[VipType(o)] : o.ChaosSuccessRate;
    run.cost = 3000000;
    run.twister = true;
    run.tag = "[FruitMix]";
    if (!RunClassic(o, run))
        return;
    Result r;
    r.code = kFruit;
    r.level = static_cast<uint8_t>(LargeRandomNext() % 5);
    AskResult(o, r);
    LogFrame("[FruitMix]", true, o);
}

void CMixSystem::FruitMassMix(int index, int count)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int chaos = 0;
    int creation = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        chaos += item.m_Code == kChaosJewel ? 1 : 0;
        creation += item.m_Code == kCreationJewel ? 1 : 0;
    });
    if (count < 1 || chaos != count || creation != count)
        return Refuse(o, MIX_WRONG_ITEMS);
    int rate = o.ChaosSuccessRate;
    if (VipType(o) < CHAOS_VIP_LEVEL_COUNT)
        rate = gConfigArdo.FruitMultiMixRateVip[VipType(o)];
    if (!AddChaosCharmRate(index, rate))
        return Refuse(o, MIX_CHARMS_OVER);
    rate = std::min(rate, 100);
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, static_cast<int64_t>(count) * 3000000);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        if (Twister100() < rate)
        {
            run.Success(i);
            Result r;
            r.code = kFruit;
            r.level = static_cast<uint8_t>(LargeRandomNext() % 5);
            AskResult(o, r);
            LogFrame("[FruitMix]", true, o);
        }
        else
        {
            FailRoll(o);
            LogFrame("[FruitMix]", false, o);
        }
    }
    o.ChaosMixTotal = run.Successes();
    run.Send(count);
}

void CMixSystem::BlessPotionMix(int index)
{
    if (OBJECT_DATA* o = BoxUser(index))
        PotionMix(*o, kBlessPotion);
}

void CMixSystem::BlessPotionMassMix(int index, int count)
{
    if (OBJECT_DATA* o = BoxUser(index))
        PotionMassMix(*o, kBlessPotion, count);
}

void CMixSystem::SoulPotionMix(int index)
{
    if (OBJECT_DATA* o = BoxUser(index))
        PotionMix(*o, kSoulPotion);
}

void CMixSystem::SoulPotionMassMix(int index, int count)
{
    if (OBJECT_DATA* o = BoxUser(index))
        PotionMassMix(*o, kSoulPotion, count);
}

void CMixSystem::JewelSetStoneMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int chaos = 0;
    int bless = 0;
    int soul = 0;
    int guardian = 0;
    int others = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        switch (item.m_Code)
        {
        case kChaosJewel:
            ++chaos;
            break;
        case kBlessJewel:
            ++bless;
            break;
        case kSoulJewel:
            ++soul;
            break;
        case kGuardianJewel:
            ++guardian;
            break;
        default:
            ++others;
        }
    });
    if (chaos != 1 || bless != 5 || soul != 5 || guardian != 1 || others != 0)
        return Refuse(o, MIX_FAIL);
    o.ChaosSuccessRate = 100;
    const Fee fee = MixFee(index, 5000000);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (Rand100() >= o.ChaosSuccessRate)
        return FailRoll(o);
    Result r;
    r.code = ItemCode(13, 11);
    r.level = 1;
    AskResult(o, r);
    gObjInventoryCommit(index);
}

void CMixSystem::ShieldPotionMix(int index, int level)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr || level < 1 || level > 3)
        return;
    OBJECT_DATA& o = *u;
    // Only the first level waits for the shield system.
    if (level == 1 && gConfigArdo.ShieldSystemOn == 0)
        return;
    const ShieldPotionRecipe& p = kShieldPotions[level - 1];
    gLog.LogAdd("[PotionMix][ShieldPotion Lv%d Mix] - Mix Start", level);
    if (ShieldPotionAmount(o, p.material, true) != 3)
        return Refuse(o, MIX_FAIL);
    int charm = 0;
    if (!AddChaosCharmRate(index, charm))
        return Refuse(o, MIX_CHARMS_OVER);
    const int rate = gConfigArdo.*p.rate;
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, gConfigArdo.*p.money);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (Rand100() - charm >= rate)
    {
        FailRoll(o);
        gLog.LogAdd("[ChaosMix][Shield Potion] Lv%d Potion Mix [%s][%s] CBMix Fail %d Money : %d-%d, CharmRate : %d",
                    level, o.AccountID, o.Name, rate, o.Money, o.ChaosMoney, charm);
        return;
    }
    AskResult(o, OneOf(p.result));
    gObjInventoryCommit(index);
    gLog.LogAdd("[ChaosMix][Shield Potion] Lv%d Potion Mix Success [%s][%s], Money(%d-%d), CharmRate : %d", level,
                o.AccountID, o.Name, o.Money, o.ChaosMoney, charm);
}

void CMixSystem::ShieldPotionMassMix(int index, int level, int count)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr || level < 1 || level > 3 || gConfigArdo.ShieldSystemOn == 0)
        return;
    OBJECT_DATA& o = *u;
    const ShieldPotionRecipe& p = kShieldPotions[level - 1];
    gLog.LogAdd("[PotionMix][ShieldPotion Lv%d Mix] - Mix Start", level);
    if (count < 1 || ShieldPotionAmount(o, p.material, false) != 3 * count)
        return Refuse(o, MIX_FAIL);
    const int rate = gConfigArdo.*p.rate;
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, static_cast<int64_t>(count) * (gConfigArdo.*p.money));
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        if (Rand100() < rate)
        {
            run.Success(i);
            gLog.LogAdd("[ChaosMix][Shield Potion] Lv%d Potion Mass Mix (%d) Success [%s][%s], Money(%d-%d)", level, i,
                        o.AccountID, o.Name, o.Money, o.ChaosMoney);
        }
        else
            gLog.LogAdd("[ChaosMix][Shield Potion] Lv%d Potion Mass Mix Fail (%d) [%s][%s], Money(%d-%d)", level, i,
                        o.AccountID, o.Name, o.Money, o.ChaosMoney);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        return;
    }
    run.AskResults(OneOf(p.result));
}

void CMixSystem::JewelOfHarmonyItemPurityMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int gemstones = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) { gemstones += item.m_Code == kGemstone ? 1 : 0; });
    if (gemstones != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    const int rate = std::min(VipType(o) != 0 ? gConfigArdo.ElpisRefinGemstoneRateVip
                                              : gConfigArdo.ElpisRefinGemstoneRateFree,
                              100);
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, 10000);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (Rand100() >= rate)
    {
        FailRoll(o);
        return LogFrame("[JewelOfHarmonyItemPurityMix]", false, o);
    }
    AskResult(o, OneOf(kRefinedGemstone));
    gObjInventoryCommit(index);
    LogFrame("[JewelOfHarmonyItemPurityMix]", true, o);
    o.ChaosLock = 0;
}

void CMixSystem::JewelOfHarmonyItemPurityMassMix(int index, int count)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (gJewelOfHarmonySystem.Settings().HarmonyJewelMix != 1 || !gJewelOfHarmonySystem.OptionTableLoaded())
        return Notice(o, kHarmonyMixOffText);
    o.ChaosLock = 1;
    if (count < 1 || OnlyJewels(o, kGemstone) != count)
        return Refuse(o, MIX_FAIL);
    const int rate = gJewelOfHarmonySystem.Settings().JewelOfHarmonyMixSuccessRate;
    o.ChaosSuccessRate = rate;
    const Fee fee =
        MixFee(index, static_cast<int64_t>(count) * gJewelOfHarmonySystem.Settings().JewelOfHarmonyMixReqMoney);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    MassRun run(o);
    run.RollAndSend(count, rate);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
    }
    else
        run.AskResults(OneOf(kRefinedGemstone));
    o.ChaosLock = 0;
}

void CMixSystem::PremiumBoxMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const int result = PremiumBoxResult(o, 1);
    if (result < 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    Result r;
    r.code = result;
    AskResult(o, r);
    gObjInventoryCommit(index);
    o.ChaosLock = 0;
}

void CMixSystem::PremiumBoxMassMix(int index, int count)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const int result = PremiumBoxResult(o, count);
    if (result < 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    o.ChaosSuccessRate = 100;
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        if (Rand100() < o.ChaosSuccessRate)
        {
            run.Success(i);
            gLog.LogAdd("[PremiumBoxMix] Mass Mix (%d) Success [%s][%s]", i, o.AccountID, o.Name);
        }
        else
            gLog.LogAdd("[PremiumBoxMix] Mass Mix Fail (%d) [%s][%s]", i, o.AccountID, o.Name);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        o.ChaosLock = 0;
        return;
    }
    run.AskResults(OneOf(result), false);
}
