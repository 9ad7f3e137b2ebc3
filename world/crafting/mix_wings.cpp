// Chaos weapons, wings of three levels, capes, the monster wings and the two condor materials.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/base/random_pickers.h"
#include "world/items/excellent_options.h"
#include "world/items/inventory.h"
#include "world/data/items/set_item.h"
#include "world/objects/vip_level.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace mix;

namespace
{
constexpr std::array<int, 3> kChaosWeapons = {ItemCode(2, 6), ItemCode(4, 6), ItemCode(5, 7)};
constexpr std::array<int, 4> kFirstWings = {ItemCode(12, 0), ItemCode(12, 1), ItemCode(12, 2), ItemCode(12, 41)};
constexpr std::array<int, 5> kSecondWings = {ItemCode(12, 3), ItemCode(12, 4), ItemCode(12, 5), ItemCode(12, 6),
                                             ItemCode(12, 42)};
constexpr std::array<int, 3> kCapes = {ItemCode(13, 30), ItemCode(12, 49), ItemCode(12, 269)};
constexpr std::array<int, 8> kThirdWings = {ItemCode(12, 36), ItemCode(12, 37), ItemCode(12, 38), ItemCode(12, 39),
                                            ItemCode(12, 40), ItemCode(12, 43), ItemCode(12, 50), ItemCode(12, 270)};
// Second-level wings and capes as a material.
constexpr std::array<int, 8> kSecondWingOrCape = {ItemCode(12, 3),  ItemCode(12, 4),  ItemCode(12, 5),
                                                  ItemCode(12, 6),  ItemCode(12, 42), ItemCode(12, 49),
                                                  ItemCode(12, 269), ItemCode(13, 30)};
// The first-level wing charms (13,83)-(13,86) and the wings they fix.
constexpr std::array<int, 4> kFirstWingOfCharm = {ItemCode(12, 2), ItemCode(12, 1), ItemCode(12, 0), ItemCode(12, 41)};
// The second-level charms (13,88)-(13,92): the index they put in place of the picked one.
constexpr std::array<int, 5> kSecondWingIndexOfCharm = {5, 4, 3, 42, 6};
constexpr int kLoch = ItemCode(13, 14);
constexpr int kCondorFlame = ItemCode(13, 52);
constexpr int kCondorFeather = ItemCode(13, 53);

template <size_t N>
bool In(const std::array<int, N>& list, int code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

bool HasOption(const CItem& item, int minLevel)
{
    return item.m_Level >= minLevel && item.m_OptionLevel > 0;
}

// The tests of the rows that take more than a code and a level range; the level comes from the row.
bool HasAddOption(const CItem& item)
{
    return item.m_OptionLevel > 0;
}

bool OptionedSecondWing(const CItem& item)
{
    return In(kSecondWingOrCape, item.m_Code) && HasAddOption(item);
}

bool OptionedSetPiece(const CItem& item)
{
    const int code = item.m_Code;
    return gSetItemOption.IsSetItem(code) != 0 && item.m_SetOption != 0 &&
           ItemAttribute[code].Type != ITEM_TYPE_SOCKET && HasAddOption(item);
}

bool OptionedExcellent(const CItem& item)
{
    return item.IsExcellentOrSocketed() && HasAddOption(item);
}

int64_t Value(const CItem& item)
{
    return static_cast<int64_t>(item.m_BuyPrice);
}

// A uniform pick through the shared sequence (every entry of weight 1).
template <size_t N>
int PickUniform(const std::array<int, N>& list)
{
    CRandomManager picker;
    for (const int code : list)
        picker.Add(code, 1);
    return picker.Pick().value_or(list[0]);
}

// The configured rate, or the VIP type's value in its place.
int ConfiguredRate(const OBJECT_DATA& o, int setting, int (VipSystem::*vip)(uint8_t) const)
{
    const uint8_t type = VipType(o);
    return type == 0 ? setting : (g_VipSystem.*vip)(type);
}

uint8_t WingExcellent(int code)
{
    ExtraOptionList list;
    std::fill(std::begin(list), std::end(list), uint8_t{255});
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    return static_cast<uint8_t>(ExcellentOptionsRollSpecial(attr.KindA, attr.KindB, list));
}
} // namespace

void CMixSystem::ChaosItemMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    enum
    {
        CHAOS,
        MATERIAL,
        CHARM
    };
    static constexpr Ingredient kRows[] = {{kChaosJewel, CHAOS},
                                           {kBlessJewel, MATERIAL},
                                           {kSoulJewel, MATERIAL},
                                           {kChaosCharm, CHARM},
                                           {kAnyCode, MATERIAL, 4, INT_MAX, false, HasAddOption}};
    const BoxCount n = CountBox(o, kRows);
    if (n[CHAOS] < 1 || n[MATERIAL] < 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    run.rate = ConfiguredRate(o, gConfigArdo.CreateWeaponChaosMixRate, &VipSystem::GetWeaponChaosItemMixBonus);
    run.costPerRate = 10000;
    run.twister = true;
    run.tag = "[ChaosItemMix]";
    if (!RunClassic(o, run))
        return;
    const int rate = o.ChaosSuccessRate;
    Result r;
    r.code = PickUniform(kChaosWeapons);
    r.level = static_cast<uint8_t>(platform::rand() % 5);
    const Draws d = StandardDraws(rate);
    r.skill = d.skill;
    r.luck = d.luck;
    r.option = d.option;
    r.durability = 255;
    AskResult(o, r);
    LogFrame("[ChaosItemMix]", true, o);
}

void CMixSystem::Wing1Mix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int chaos = 0;
    int weapons = 0;
    int others = 0;
    int charm = -1;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const int code = item.m_Code;
        if (code == kChaosJewel)
            ++chaos;
        else if (In(kChaosWeapons, code) && HasOption(item, 4))
            ++weapons;
        else if (code >= ItemCode(13, 83) && code <= ItemCode(13, 86))
            charm = code - ItemCode(13, 83);
        else if (code != kBlessJewel && code != kSoulJewel && code != kChaosCharm && !HasOption(item, 4))
            ++others;
    });
    if (chaos < 1 || weapons < 1 || others > 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    run.rate = ConfiguredRate(o, gConfigArdo.Wing1MixMaxRate, &VipSystem::GetFirstWingMixBonus);
    run.costPerRate = 10000;
    run.twister = true;
    run.tag = "[Wing1Mix]";
    if (!RunClassic(o, run))
        return;
    const int rate = o.ChaosSuccessRate;
    Result r;
    r.code = PickUniform(kFirstWings);
    if (charm >= 0)
        r.code = kFirstWingOfCharm[static_cast<size_t>(charm)];
    r.luck = (Rand100() < rate / 5 + 6 || Rand100() < rate / 5 + 4) ? 1 : 0;
    r.option = StandardOption(rate);
    AskResult(o, r);
    LogFrame("[Wing1Mix]", true, o);
}

void CMixSystem::WingChaosMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int wings = 0;
    int chaos = 0;
    int lochWing = 0;
    int lochCape = 0;
    int charmSum = 0;
    int wingCharm = -1;
    int64_t wingValue = 0;
    int64_t materialValue = 0;
    bool secondLevel = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const int code = item.m_Code;
        if ((code >= ItemCode(12, 3) && code <= ItemCode(12, 6)) || code == ItemCode(13, 30))
            secondLevel = true;
        else if (In(kFirstWings, code))
        {
            ++wings;
            wingValue = Value(item);
        }
        else if (code == kChaosJewel)
            ++chaos;
        else if (code == kLoch)
            ++(item.m_Level == 0 ? lochWing : lochCape);
        else if (code == kChaosCharm)
            charmSum += WholeDurability(item);
        else if (code >= ItemCode(13, 88) && code <= ItemCode(13, 92))
            wingCharm = code - ItemCode(13, 88);
        else if (item.IsExcellentOrSocketed() && item.m_Level > 3)
            materialValue += Value(item);
    });
    // A second-level wing already in the box: the recipe is not for it.
    if (secondLevel)
    {
        o.ChaosLock = 0;
        return;
    }
    const bool cape = lochCape == 1 && wings == 1 && chaos == 1 && lochWing == 0;
    const bool wing = lochWing == 1 && wings == 1 && chaos == 1 && lochCape == 0;
    if (!cape && !wing)
        return Refuse(o, MIX_WRONG_ITEMS);
    if (charmSum > kMaxCharmSum)
        return Refuse(o, MIX_CHARMS_OVER);
    const Fee fee = MixFee(index, 5000000);
    if (!CanPay(o, fee))
        return;
    int rate = static_cast<int>(materialValue / 40000 + wingValue / 4000000);
    if (rate == 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    gLog.LogAdd("[WingMix,2] Chaos Mix Start");
    const int cap = cape ? ConfiguredRate(o, gConfigArdo.CapeLordMixMaxRate, &VipSystem::GetCapeLordMixBonus)
                         : ConfiguredRate(o, gConfigArdo.Wing2MixMaxRate, &VipSystem::GetSecondWingMixBonus);
    rate = std::min(rate, cap) + charmSum;
    o.ChaosSuccessRate = rate;
    Pay(o, fee);
    if (Rand100() >= rate)
    {
        FailRoll(o);
        gLog.LogAdd("[WingMix,2] [%s][%s] CBMix Fail %d Money : %d-%d, CharmRate : %d", o.AccountID, o.Name, rate,
                    o.Money, o.ChaosMoney, charmSum);
        return;
    }
    Result r;
    r.code = cape ? kCapes[static_cast<size_t>(platform::rand() % 3)]
                  : kSecondWings[static_cast<size_t>(platform::rand() % 5)];
    if (wingCharm >= 0)
        r.code = ItemCode(r.code / 512, kSecondWingIndexOfCharm[static_cast<size_t>(wingCharm)]);
    const int v = platform::rand() % 100;
    const int w = platform::rand() % 3;
    r.option = static_cast<uint8_t>(w == 0 ? (v < 4 ? 3 : 0) : w == 1 ? (v <= 9 ? 2 : 0) : (v < 20 ? 1 : 0));
    if (platform::rand() % 5 == 0)
    {
        r.excellent = static_cast<uint8_t>(WingExcellent(r.code) | 0x20);
        if (IsValidItemCode(r.code) && ItemAttribute[r.code].KindB != 26 && platform::rand() % 2 == 0)
            r.excellent = static_cast<uint8_t>(r.excellent & ~0x20);
    }
    r.luck = gConfigArdo.Wing2MixRateOptLuck >= platform::rand() % 100 ? 1 : 0;
    r.mainAttribute = 0;
    AskAndCommit(o, r);
    gLog.LogAdd("[WingMix,2] [%s][%s] CBMix Success %d Money : %d-%d, CharmRate : %d", o.AccountID, o.Name, rate,
                o.Money, o.ChaosMoney, charmSum);
}

void CMixSystem::CondorFlameMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    enum
    {
        CHAOS,
        STONE,
        CORE
    };
    static constexpr Ingredient kRows[] = {{kChaosJewel, CHAOS}, {ItemCode(13, 49), STONE}, {ItemCode(13, 50), CORE}};
    const BoxCount n = CountBox(o, kRows);
    if (n[CHAOS] != 1 || n[STONE] != 1 || n[CORE] != 1 ||
        o.pChaosBox[n.Last(STONE)].m_Level != o.pChaosBox[n.Last(CORE)].m_Level)
        return Refuse(o, MIX_WRONG_ITEMS);
    const int stoneLevel = o.pChaosBox[n.Last(STONE)].m_Level;
    static constexpr int kCostByLevel[] = {3000000, 3000000, 5000000, 7000000, 9000000, 11000000, 13000000};
    ClassicRun run;
    run.rate = std::min(70 + CrywolfBonus(), 80);
    run.cap = INT32_MAX; // the charms come after the cap of 80
    run.cost = stoneLevel >= 2 && stoneLevel <= 6 ? kCostByLevel[stoneLevel] : 3000000;
    if (!RunClassic(o, run))
        return;
    AskAndCommit(o, {.code = ItemCode(13, 51), .level = static_cast<uint8_t>(stoneLevel)});
}

void CMixSystem::FeatherOfCondorMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    enum
    {
        CHAOS,
        CREATION,
        SPIRIT,
        WING,
        SET_ITEM
    };
    static constexpr Ingredient kRows[] = {{kChaosJewel, CHAOS},
                                           {kCreationJewel, CREATION},
                                           {kSoulBundle, SPIRIT, 0, 0},
                                           {kAnyCode, WING, 9, INT_MAX, false, OptionedSecondWing},
                                           {kAnyCode, SET_ITEM, 7, INT_MAX, false, OptionedSetPiece}};
    const BoxCount n = CountBox(o, kRows);
    if (n[CHAOS] != 1 || n[CREATION] != 1 || n[SPIRIT] != 1 || n[WING] != 1 || n[SET_ITEM] < 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    run.rate = ConfiguredRate(o, gConfigArdo.FeatherOfCondorMaxRate, &VipSystem::GetFeatherOfCondorMixBonus);
    run.cap = INT32_MAX;
    run.costPerRate = 200000;
    run.twister = true;
    run.tag = "[FeatherOfCondorMix]";
    if (!RunClassic(o, run))
        return;
    AskResult(o, {.code = kCondorFeather});
    LogFrame("[FeatherOfCondorMix]", true, o);
}

void CMixSystem::Wing3Mix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    enum
    {
        CHAOS,
        CREATION,
        SPIRIT,
        GRACE,
        FLAME,
        FEATHER,
        EXCELLENT
    };
    static constexpr Ingredient kRows[] = {{kChaosJewel, CHAOS},
                                           {kCreationJewel, CREATION},
                                           {kSoulBundle, SPIRIT, 0, 0},
                                           {kBlessBundle, GRACE, 0, 0},
                                           {kCondorFlame, FLAME},
                                           {kCondorFeather, FEATHER},
                                           {kAnyCode, EXCELLENT, 9, INT_MAX, false, OptionedExcellent}};
    const BoxCount n = CountBox(o, kRows);
    if (n[CHAOS] != 1 || n[CREATION] != 1 || n[SPIRIT] != 1 || n[GRACE] != 1 || n[FLAME] != 1 || n[FEATHER] != 1 ||
        n[EXCELLENT] < 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    ClassicRun run;
    run.rate = ConfiguredRate(o, gConfigArdo.Wing3MixMaxRate, &VipSystem::GetThirdWingMixBonus);
    run.cap = INT32_MAX;
    run.costPerRate = 200000;
    run.twister = true;
    run.tag = "[Wing3Mix]";
    if (!RunClassic(o, run))
        return;
    Result r;
    r.code = kThirdWings[static_cast<size_t>(platform::rand() % 8)];
    const int m = platform::rand() % 4;
    const int e = platform::rand() % 1000;
    static constexpr struct
    {
        uint8_t bit;
        int below;
    } kExcellent[4] = {{1, 40}, {2, 20}, {4, 70}, {8, 70}};
    if (e < kExcellent[m].below)
        r.excellent = kExcellent[m].bit;
    r.option = ThirdWingOption();
    r.luck = gConfigArdo.Wing3MixRateOptLuck >= platform::rand() % 100 ? 1 : 0;
    AskResult(o, r);
    LogFrame("[Wing3Mix]", true, o);
}

void CMixSystem::MonsterWingMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int wings = 0;
    int chaos = 0;
    int creation = 0;
    int materials = 0;
    int material = -1;
    int others = 0;
    int charm = 0;
    int64_t rate64 = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const int code = item.m_Code;
        if (In(kSecondWingOrCape, code))
        {
            ++wings;
            rate64 = In(kCapes, code) ? Value(item) / 500000 : Value(item) / 9000000;
        }
        else if (code == kChaosJewel)
            ++chaos;
        else if (code == kCreationJewel)
            ++creation;
        else if (code >= ItemCode(14, 176) && code <= ItemCode(14, 179))
        {
            ++materials;
            material = code - ItemCode(14, 176);
        }
        else if (code == kChaosCharm)
            charm = WholeDurability(item); // the last charm in box order counts
        else
            ++others;
    });
    if (wings != 1 || chaos != 1 || creation != 1 || materials != 1 || others != 0)
    {
        gLog.LogAdd("[ERROR][CBMIX][MONSTER_WING][Invalid Recipe Item][%s][%s]", o.AccountID, o.Name);
        return Refuse(o, MIX_WRONG_ITEMS);
    }
    if (rate64 == 0)
    {
        gLog.LogAdd("[ERROR][CBMIX][MONSTER_WING][Success rate is 0][%s][%s]", o.AccountID, o.Name);
        return Refuse(o, MIX_WRONG_ITEMS);
    }
    int rate = static_cast<int>(std::min<int64_t>(
        rate64, ConfiguredRate(o, gConfigArdo.Wing25MixMaxRate, &VipSystem::GetMonsterWingMixBonus)));
    if (charm > kMaxCharmSum)
        return Refuse(o, MIX_CHARMS_OVER);
    const Fee fee = MixFee(index, static_cast<int64_t>(rate) * 100000);
    if (!CanPay(o, fee))
        return;
    rate += charm;
    o.ChaosSuccessRate = rate;
    Pay(o, fee);
    if (Rand100() >= rate)
    {
        FailRoll(o);
        gLog.LogAdd("[MonsterWing Mix] [%s][%s] CBMix Fail %d Money : %d-%d, CharmRate : %d", o.AccountID, o.Name,
                    rate, o.Money, o.ChaosMoney, charm);
        return;
    }
    Result r;
    r.code = ItemCode(12, 262 + material);
    const int w = platform::rand();
    r.luck = w % 1000 < 201 ? 1 : 0;
    const int a = platform::rand() % 1000;
    r.option = static_cast<uint8_t>(a < 120 ? 1 : a < 180 ? 2 : a < 210 ? 3 : 0);
    r.excellent = WingExcellent(r.code);
    const int e = platform::rand();
    const int odd = platform::rand();
    if (odd % 2 == 1)
    {
        if (platform::rand() % 2 == 1 && platform::rand() % 1000 < 70)
            r.excellent = static_cast<uint8_t>(r.excellent | 2);
    }
    else if (e % 1000 < 50)
        r.excellent = static_cast<uint8_t>(r.excellent | 1);
    AskAndCommit(o, r);
    gLog.LogAdd("[MonsterWing Mix] [%s][%s] CBMix Success %d Money : %d-%d, CharmRate : %d", o.AccountID, o.Name, rate,
                o.Money, o.ChaosMoney, charm);
    o.ChaosLock = 0;
}
