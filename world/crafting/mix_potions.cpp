// Stat fruits, bless and soul potions, shield potions, the gemstone refinement, the jewel-set stone and the boxes.
#include "common/log.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/random.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/objects/formatted_notice.h"
#include "world/wire/client/chaos_box_senders.h"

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
    const Ingredient rows[] = {{code, 0}};
    const BoxCount c = CountBox(o, rows);
    return c.others > 0 ? -1 : c[0];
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
    if (PayAndRoll(o, 100, p.cost) == Roll::Won)
        AskAndCommit(o, {.code = kPotion, .level = p.level, .durability = static_cast<uint8_t>(10 * jewels)});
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
    run.AskResults(Result{.code = kPotion, .level = p.level, .durability = 10});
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
    const Ingredient rows[] = {{material, 0, INT_MIN, INT_MAX, true}, {kChaosCharm, 1}};
    const BoxCount c = CountBox(o, std::span(rows).first(charmsAllowed ? 2 : 1));
    return c.others > 0 ? -1 : c[0];
}

Result OneOf(int code)
{
    return {.code = code, .durability = 1};
}

// The two boxes of mix 47: the result of the pair the box holds (n of each), or -1.
int PremiumBoxResult(OBJECT_DATA& o, int count)
{
    enum
    {
        A,
        B,
        C,
        D
    };
    static constexpr Ingredient kRows[] = {
        {ItemCode(14, 112), A}, {ItemCode(14, 113), B}, {ItemCode(14, 121), C}, {ItemCode(14, 122), D}};
    const BoxCount n = CountBox(o, kRows);
    if (n.others > 0 || count < 1)
        return -1;
    if (n[D] == count && n[A] == count && n[B] == 0 && n[C] == 0)
        return ItemCode(14, 124);
    if (n[C] == count && n[B] == count && n[A] == 0 && n[D] == 0)
        return ItemCode(14, 123);
    return -1;
}

// The chaos jewels and the creation jewels of the fruit.
BoxCount CountFruit(OBJECT_DATA& o)
{
    static constexpr Ingredient kRows[] = {{kChaosJewel, 0}, {kCreationJewel, 1}};
    return CountBox(o, kRows);
}
} // namespace

void CMixSystem::FruitMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const BoxCount n = CountFruit(o);
    if (n[0] != 1 || n[1] != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    // A VIP type above 4 keeps the rate of the previous combination.
    run.rate = VipType(o) < CHAOS_VIP_LEVEL_COUNT ? gConfigArdo.FruitMixRateVip[VipType(o)] : o.ChaosSuccessRate;
    run.cost = 3000000;
    run.twister = true;
    run.tag = "[FruitMix]";
    if (!RunClassic(o, run))
        return;
    AskResult(o, {.code = kFruit, .level = static_cast<uint8_t>(LargeRandomNext() % 5)});
    LogFrame("[FruitMix]", true, o);
}

void CMixSystem::FruitMassMix(int index, int count)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const BoxCount n = CountFruit(o);
    if (count < 1 || n[0] != count || n[1] != count)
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
            AskResult(o, {.code = kFruit, .level = static_cast<uint8_t>(LargeRandomNext() % 5)});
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
    enum
    {
        CHAOS,
        BLESS,
        SOUL,
        GUARDIAN
    };
    static constexpr Ingredient kRows[] = {
        {kChaosJewel, CHAOS}, {kBlessJewel, BLESS}, {kSoulJewel, SOUL}, {kGuardianJewel, GUARDIAN}};
    const BoxCount n = CountBox(o, kRows);
    if (n[CHAOS] != 1 || n[BLESS] != 5 || n[SOUL] != 5 || n[GUARDIAN] != 1 || n.others != 0)
        return Refuse(o, MIX_FAIL);
    if (PayAndRoll(o, 100, 5000000) == Roll::Won)
        AskAndCommit(o, {.code = ItemCode(13, 11), .level = 1});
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
    AskAndCommit(o, OneOf(p.result));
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
    const Ingredient rows[] = {{kGemstone, 0}};
    if (CountBox(o, rows)[0] != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    const int rate = std::min(VipType(o) != 0 ? gConfigArdo.ElpisRefinGemstoneRateVip
                                              : gConfigArdo.ElpisRefinGemstoneRateFree,
                              100);
    const Roll roll = PayAndRoll(o, rate, 10000);
    if (roll == Roll::Failed)
        return LogFrame("[JewelOfHarmonyItemPurityMix]", false, o);
    if (roll == Roll::Short)
        return;
    AskAndCommit(o, OneOf(kRefinedGemstone));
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
    AskAndCommit(o, {.code = result});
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
