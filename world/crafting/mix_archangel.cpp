// The archangel weapon in two steps (rate, zen and failure disposal from the settings) and four jewel, feather
// and wing recipes in the manner of the classic ones: code 7 for wrong materials, no lock, other items ignored.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/items/inventory.h"
#include "world/wire/item_create.h"
#include "world/wire/client/chaos_box_senders.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace mix;

namespace
{
constexpr int kHammerPiece = ItemCode(14, 342);
constexpr int kHammer = ItemCode(14, 343);
constexpr int kArchangelMaterial = ItemCode(12, 136);
constexpr int kSeal = ItemCode(14, 405);
constexpr int kHammerDurability = 10;

// The upgrade's weapons and their archangel forms.
constexpr std::array<std::pair<int, int>, 5> kArchangelWeapons = {{{ItemCode(0, 19), ItemCode(0, 51)},
                                                                    {ItemCode(2, 13), ItemCode(2, 25)},
                                                                    {ItemCode(4, 18), ItemCode(4, 30)},
                                                                    {ItemCode(5, 10), ItemCode(5, 49)},
                                                                    {ItemCode(5, 36), ItemCode(5, 50)}}};

int ArchangelOf(int code)
{
    for (const auto& [weapon, result] : kArchangelWeapons)
        if (weapon == code)
            return result;
    return -1;
}

void LogStep(const char* tag, const char* outcome, const OBJECT_DATA& o)
{
    gLog.LogAdd("%s [%s][%s] CBMix %s %d Money : %d-%d", tag, o.AccountID, o.Name, outcome, o.ChaosSuccessRate,
                o.Money, o.ChaosMoney);
}

// The rest of a step once its box was counted: the charge with tax (short: code 2), the roll on the C runtime
// generator, then the result with the inventory committed, or the failure's disposal of the box and code 0.
struct Step
{
    const char* tag;
    int rate;
    int64_t money;
    bool upgrade;     // the upgrade logs a start line of its own first
    bool clearOnFail; // empty the box, else drop the materials
};

void RunStep(OBJECT_DATA& o, const Step& s, const std::function<void()>& create)
{
    o.ChaosSuccessRate = s.rate;
    const Fee fee = MixFee(o.m_Index, s.money);
    if (!CanPay(o, fee))
        return;
    if (s.upgrade)
        gLog.LogAdd("AbsoluteWeaponUpgrade Mix Start");
    gLog.LogAdd("%s Chaos Mix Start", s.tag);
    Pay(o, fee);
    if (Rand100() < o.ChaosSuccessRate)
    {
        create();
        gObjInventoryCommit(o.m_Index);
        LogStep(s.tag, "Success", o);
    }
    else
    {
        if (s.clearOnFail)
            g_MixSystem.ClearChaosBox(o.m_Index);
        else
            g_MixSystem.ChaosBoxDropMaterials(o.m_Index);
        GCChaosBoxItemListSend(o.m_Index, false);
        g_MixSystem.ChaosMixResultMsg(o.m_Index, MIX_FAIL);
        LogStep(s.tag, "Fail", o);
    }
    o.ChaosLock = 0;
}

// ---- the classic-style recipes --------------------------------------------------------------------------------

struct ClassicRecipe
{
    const char* tag;
    std::vector<Material> materials;
    int rate;
    int64_t zen;
    std::function<Result()> result;
};

void RunClassicStyle(int index, const ClassicRecipe& r)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (!OneOfEach(CountMaterials(o, r.materials, [](int, const CItem&) {}), r.materials.size()))
        return Refuse(o, MIX_WRONG_ITEMS);
    const Roll roll = PayAndRoll(o, r.rate, r.zen, true);
    if (roll == Roll::Won)
    {
        AskResult(o, r.result());
        LogFrame(r.tag, true, o);
    }
    else if (roll == Roll::Failed)
        LogFrame(r.tag, false, o);
}

Result OneOfThree(int first)
{
    Result res;
    res.code = first + platform::rand() % 3;
    return res;
}

Result Fixed(int code)
{
    Result res;
    res.code = code;
    return res;
}

// The new wing: one of three, then its excellent option, its add-option and its luck, drawn in that order.
Result NewWing()
{
    Result res = OneOfThree(ItemCode(12, 280));
    const int m = platform::rand() % 3;
    const int n = platform::rand() % 1000;
    res.excellent = static_cast<uint8_t>((m == 0 && n < 40) ? 1 : (m == 1 && n < 20) ? 2 : (m == 2 && n < 70) ? 4 : 0);
    const int t = platform::rand() % 4;
    const int v = platform::rand() % 1000;
    res.option = static_cast<uint8_t>((t == 1 && v < 120) ? 1 : (t == 2 && v < 60) ? 2 : (t == 3 && v < 30) ? 3 : 0);
    res.luck = platform::rand() % 100 <= 50 ? 1 : 0;
    return res;
}

bool GarudaWing(const CItem& item)
{
    static constexpr std::array<int, 8> kWings = {ItemCode(12, 36), ItemCode(12, 37), ItemCode(12, 38),
                                                  ItemCode(12, 39), ItemCode(12, 40), ItemCode(12, 43),
                                                  ItemCode(12, 50), ItemCode(12, 270)};
    return std::find(kWings.begin(), kWings.end(), item.m_Code) != kWings.end() && item.m_Level == 15 &&
           item.m_OptionLevel >= 1;
}
} // namespace

void CMixSystem::AbsoluteWeaponSourceMix(int index)
{
    static constexpr const char* kTag = "[AbsoluteWeaponSourceMix]";
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int pieces = 0;
    int bless = 0;
    int soul = 0;
    int chaos = 0;
    int creation = 0;
    int guardian = 0;
    bool refused = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == kHammerPiece)
            pieces = static_cast<int>(static_cast<float>(pieces) + item.m_Durability);
        else if (item.m_Code == kBlessBundle || item.m_Level > 0)
            ++bless;
        else if (item.m_Code == kSoulBundle)
            ++soul;
        else if (item.m_Code == kChaosJewel)
            ++chaos;
        else if (item.m_Code == kCreationJewel)
            ++creation;
        else if (item.m_Code == kGuardianJewel)
            ++guardian;
        else
            refused = true;
    });
    if (!refused)
        o.ChaosMoney = 0;
    if (refused || pieces != kHammerDurability || bless != 1 || soul != 1 || chaos != 1 || creation != 1 ||
        guardian != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    RunStep(o, {kTag, gConfigArdo.HammerArchangelMixSuccessRate, gConfigArdo.HammerArchangelMixMoney, false, false},
            [index] { ItemCreate(index, kChaosBoxDestination, 0, 0, kHammer, 0, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0); });
}

void CMixSystem::AbsoluteWeaponUpgradeMix(int index)
{
    static constexpr const char* kTag = "[AbsoluteWeaponUpgradeMix]";
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int weapons = 0;
    int bless = 0;
    int soul = 0;
    int material = 0;
    int chaos = 0;
    int hammers = 0;
    int weaponCode = -1;
    uint8_t skill = 0;
    uint8_t luck = 0;
    bool refused = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (ItemAttribute[item.m_Code].Slot == 6 || item.m_Level == 15 || item.m_OptionLevel >= 4)
        {
            ++weapons;
            weaponCode = item.m_Code;
            skill = item.m_SkillFlag;
            luck = item.m_LuckFlag;
        }
        else if (item.m_Code == kBlessBundle || item.m_Level == 2)
            ++bless;
        else if (item.m_Code == kSoulBundle)
            ++soul;
        else if (item.m_Code == kArchangelMaterial)
            ++material;
        else if (item.m_Code == kChaosJewel)
            ++chaos;
        else if (item.m_Code == kHammer)
            ++hammers;
        else
            refused = true;
    });
    const bool full = weapons == 1 && bless == 1 && soul == 1 && material == 1 && chaos == 1;
    // Without one of the five weapons there is nothing to make: refused before anything is charged.
    const int result = ArchangelOf(weaponCode);
    if (refused || !(full || hammers == 1) || result < 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    static constexpr uint8_t kSockets[5] = {6, 7, 255, 255, 255};
    RunStep(o,
            {kTag, gConfigArdo.AbsoluteArchangelMixSuccessRate, gConfigArdo.AbsoluteArchangelMixMoney, true,
             gConfigArdo.AbsoluteArchangelClearItems == 1},
            [&] {
                ItemCreate(index, kChaosBoxDestination, 0, 0, result, 0, 0, skill, luck, 0, static_cast<int16_t>(index),
                           39, 0, 0, kSockets, 0);
            });
}

void CMixSystem::CreationJewelSuperiorMix(int index)
{
    static const ClassicRecipe recipe = {"[Creation Jewel Superior Mix]",
                                         {{kSoulBundle}, {kBlessBundle}, {kSeal}},
                                         65,
                                         2000000,
                                         [] { return OneOfThree(ItemCode(14, 400)); }};
    RunClassicStyle(index, recipe);
}

void CMixSystem::JewelCapsuleMix(int index)
{
    static const ClassicRecipe recipe = {"[Jewel Capsule Mix]",
                                         {{ItemCode(14, 400)}, {ItemCode(14, 401)}, {ItemCode(14, 402)}},
                                         65,
                                         13000000,
                                         [] { return Fixed(ItemCode(14, 403)); }};
    RunClassicStyle(index, recipe);
}

void CMixSystem::GarudaFeatherMix(int index)
{
    static const ClassicRecipe recipe = {"[Garuda`s Feather Creation]",
                                         {{kAnyCode, kAnyLevel, GarudaWing},
                                          {kSeal},
                                          {kBlessBundle, 2},
                                          {kSoulBundle, 2}},
                                         60,
                                         12000000,
                                         [] { return Fixed(ItemCode(14, 507)); }};
    RunClassicStyle(index, recipe);
}

void CMixSystem::NewWingMix(int index)
{
    static const ClassicRecipe recipe = {"[New Wing`s Mix]",
                                         {{ItemCode(14, 403)},
                                          {ItemCode(14, 507)},
                                          {ItemCode(14, 508)},
                                          {kSeal},
                                          {kCreationJewel},
                                          {kBlessBundle, 2},
                                          {kSoulBundle, 2}},
                                         50,
                                         10000000,
                                         NewWing};
    RunClassicStyle(index, recipe);
}
