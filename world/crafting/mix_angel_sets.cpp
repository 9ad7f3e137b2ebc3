// The angel armour sets on the newer-recipe frame: the excellent set upgrades BLOODANGEL to BRILLIANT, the
// blood-angel pieces from their tokens, the DARKANGEL and HOLYANGEL set pieces and the four conversion orders.
#include "platform/crt_random.h"
#include "world/crafting/mix_new_frame.h"
#include "world/crafting/mix_system.h"
#include "world/data/items/set_item.h"

#include <array>
#include <initializer_list>

using namespace mix;

namespace
{
// Main ranges of several categories: first..last become to.. (to -1: accepted without a result).
struct Span
{
    std::initializer_list<int> categories;
    int first;
    int last;
    int to;
};

std::vector<MainPair> Pairs(std::initializer_list<Span> spans)
{
    std::vector<MainPair> pairs;
    for (const Span& s : spans)
        AddRange(pairs, s.categories, s.first, s.last, s.to);
    return pairs;
}

const uint8_t* Sockets(const CItem& item)
{
    return item.m_Socket;
}

// ---- the excellent set upgrades -------------------------------------------------------------------------------

void FinishUpgrade(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    const CItem& main = MainItem(o, c);
    NewResult n;
    n.code = c.result;
    n.luck = main.m_LuckFlag;
    n.excellent = main.m_Excellent;
    for (int i = 0; i < 5; ++i)
        n.sockets[i] = main.m_Socket[i];
    AskNewResult(o, n);
    const uint8_t* s = Sockets(main);
    LogNewSuccess(o, r, "ItemType(%s) Luck(%d) NewOption(%d) SocketOpt(%d/%d/%d/%d/%d)",
                  ItemAttribute[c.result].Name, main.m_LuckFlag, main.m_Excellent, s[0], s[1], s[2], s[3], s[4]);
}

NewRecipe Upgrade(const char* tag, int token, std::vector<MainPair> mains)
{
    NewRecipe r;
    r.tag = tag;
    r.materials = AngelMaterials(token);
    r.mains = std::move(mains);
    r.unlisted = Unlisted::Level11Excellent;
    r.finish = FinishUpgrade;
    return r;
}

const std::array<NewRecipe, 8>& Upgrades()
{
    static const std::array<NewRecipe, 8> recipes = {
        Upgrade("[UPGRADE EXCELLENT BLOODANGEL SET]", ItemCode(14, 341),
                Pairs({{{7}, 98, 101, 138}, {{7}, 102, 102, -1}, {{7}, 103, 105, 143}, {{8, 9}, 98, 105, 138},
                       {{10}, 98, 103, 138}, {{10}, 104, 104, -1}, {{10}, 105, 105, 145}, {{11}, 98, 99, 138}})),
        Upgrade("[UPGRADE EXCELLENT DARKANGEL SET]", ItemCode(14, 389),
                Pairs({{{7}, 138, 141, 150}, {{7}, 142, 142, -1}, {{7}, 143, 145, 155}, {{8, 9, 11}, 138, 145, 150},
                       {{10}, 138, 143, 150}, {{10}, 144, 144, -1}, {{10}, 145, 145, 157}})),
        Upgrade("[UPGRADE EXCELLENT HOLYANGEL SET]", ItemCode(14, 415),
                Pairs({{{7}, 150, 153, 164}, {{7}, 154, 154, -1}, {{7}, 155, 157, 168}, {{8, 9, 11}, 150, 157, 164},
                       {{10}, 150, 155, 164}, {{10}, 156, 156, -1}, {{10}, 157, 157, 170}})),
        Upgrade("[UPGRADE EXCELLENT AWAKENING SET]", ItemCode(14, 416),
                Pairs({{{7}, 164, 170, 171}, {{8, 9, 11}, 164, 171, 172}, {{10}, 164, 170, 171},
                       {{10}, 171, 171, -1}})),
        Upgrade("[UPGRADE EXCELLENT BLUE EYE SET]", ItemCode(14, 417),
                Pairs({{{7, 10}, 171, 177, 178}, {{8, 9, 11}, 172, 179, 180}})),
        Upgrade("[UPGRADE EXCELLENT SILVERHEART SET]", ItemCode(14, 418),
                Pairs({{{7, 10}, 178, 184, 185}, {{8, 9, 11}, 180, 187, 188}})),
        Upgrade("[UPGRADE EXCELLENT MANTICORE SET]", ItemCode(14, 419),
                Pairs({{{7, 10}, 185, 191, 192}, {{8, 9, 11}, 188, 195, 196}})),
        Upgrade("[UPGRADE EXCELLENT BRILLIANT SET]", ItemCode(14, 420),
                Pairs({{{7, 10}, 192, 194, 204}, {{7, 10}, 195, 195, 209}, {{7}, 196, 196, 208}, {{7}, 197, 198, 210},
                       {{8, 9, 11}, 196, 198, 204}, {{8, 9, 11}, 199, 199, 209}, {{8, 9, 11}, 200, 201, 207},
                       {{8, 9, 11}, 202, 203, 210}, {{10}, 196, 197, 207}, {{10}, 198, 198, 211}})),
    };
    return recipes;
}

// ---- the blood-angel pieces -----------------------------------------------------------------------------------

// Four tokens a row, one result index, the categories in token order.
struct TokenRow
{
    int firstToken;
    int result;
    int categories[4];
};
constexpr TokenRow kTokenRows[] = {
    {351, 98, {8, 7, 9, 11}},  {359, 99, {8, 7, 9, 10}},  {363, 100, {8, 7, 9, 10}}, {367, 158, {8, 7, 9, 10}},
    {371, 102, {8, 11, 9, 10}}, {375, 161, {8, 11, 9, 10}}, {379, 103, {8, 7, 9, 10}}, {387, 101, {8, 7, 9, 10}},
    {391, 104, {8, 7, 9, 11}}, {399, 105, {8, 7, 9, 10}},
};

std::vector<MainPair> TokenPairs()
{
    std::vector<MainPair> pairs;
    for (const TokenRow& row : kTokenRows)
        for (int k = 0; k < 4; ++k)
            pairs.push_back({ItemCode(13, row.firstToken + k), ItemCode(row.categories[k], row.result)});
    return pairs;
}

template <uint8_t Level>
void FinishBloodAngel(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    const int a = platform::rand() % 100;
    const int b = platform::rand() % 3;
    const int luckDraw = platform::rand() % 100;
    NewResult n;
    n.code = c.result;
    n.level = Level;
    n.luck = luckDraw < 4 ? 1 : 0;
    n.set = static_cast<uint8_t>(gSetItemOption.GenSetType(c.result));
    n.option = FreshOption(a, b);
    AskNewResult(o, n);
    LogNewSuccess(o, r, "ItemType(%d) Option2(%d) Option3(%d) SetOption(%d)", n.code, n.luck, n.option, n.set);
}

NewRecipe BloodAngel(const char* tag, int material, NewFinish finish)
{
    NewRecipe r;
    r.tag = tag;
    r.materials = {{material}};
    r.mains = TokenPairs();
    r.rolls = false;
    r.finish = finish;
    return r;
}

// ---- the set pieces -------------------------------------------------------------------------------------------

void FinishSetPiece(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    NewResult n;
    n.code = c.result;
    n.luck = platform::rand() % 100 < 50 ? 1 : 0;
    n.set = static_cast<uint8_t>(gSetItemOption.GenSetType(c.result));
    AskNewResult(o, n);
    LogNewSuccess(o, r, "ItemType(%d) Luck(%d) SetOption(%d)", n.code, n.luck, n.set);
}

NewRecipe SetPiece(const char* tag, std::vector<Material> materials, std::vector<MainPair> mains)
{
    NewRecipe r;
    r.tag = tag;
    r.materials = std::move(materials);
    r.mains = std::move(mains);
    r.unlisted = Unlisted::Level11Option4Set;
    r.rolls = false;
    r.finish = FinishSetPiece;
    return r;
}

const NewRecipe& DarkAngelSet()
{
    static const NewRecipe recipe = SetPiece(
        "[DARKANGEL SET]",
        {{ItemCode(14, 341)}, {kChaosJewel}, {kBlessBundle}, {kSoulBundle}, {kCreationJewel}},
        Pairs({{{7}, 98, 101, 138}, {{7}, 103, 105, 143}, {{7, 8, 9, 10}, 158, 158, 159}, {{8, 9}, 98, 105, 138},
               {{8, 9, 10, 11}, 161, 161, 162}, {{10}, 99, 103, 139}, {{10}, 105, 105, 145}, {{11}, 98, 98, 138},
               {{11}, 102, 102, 142}, {{11}, 104, 104, 144}}));
    return recipe;
}

const NewRecipe& HolyAngelSet()
{
    static const NewRecipe recipe = SetPiece(
        "[HOLYANGEL SET]", AngelMaterials(ItemCode(14, 389)),
        Pairs({{{7}, 138, 141, 150}, {{7}, 143, 145, 155}, {{7, 8, 9, 10}, 159, 159, 160}, {{8, 9}, 138, 145, 150},
               {{8, 9, 10, 11}, 162, 162, 163}, {{10}, 139, 143, 151}, {{10}, 145, 145, 157}, {{11}, 138, 138, 150},
               {{11}, 142, 142, 154}, {{11}, 144, 144, 156}}));
    return recipe;
}

// ---- the conversion orders ------------------------------------------------------------------------------------

void FinishConversion(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    const CItem& main = MainItem(o, c);
    NewResult n;
    n.code = c.result;
    n.level = static_cast<uint8_t>(main.m_Level);
    n.luck = main.m_LuckFlag;
    n.option = main.m_OptionLevel;
    n.excellent = main.m_Excellent;
    n.set = static_cast<uint8_t>(gSetItemOption.GenSetType(c.result));
    AskNewResult(o, n);
    LogNewSuccess(o, r, "ItemType(%d) Luck(%d) Option(%d) SetOption(%d)", n.code, n.luck, n.option, n.set);
}

// Three pieces of the categories: from[k] becomes to[k].
NewRecipe Conversion(const char* tag, int token, std::initializer_list<int> categories, const int (&from)[3],
                     const int (&to)[3])
{
    NewRecipe r;
    r.tag = tag;
    r.materials = {{token}, {kChaosJewel}, {kBlessBundle, 0}, {kSoulBundle, 0}};
    for (int k = 0; k < 3; ++k)
        AddRange(r.mains, categories, from[k], from[k], to[k]);
    r.unlisted = Unlisted::SetBits;
    r.rolls = false;
    r.finish = FinishConversion;
    return r;
}

constexpr int kElfSupport[3] = {158, 159, 160};
constexpr int kElfAttack[3] = {100, 140, 152};
constexpr int kMagicSupport[3] = {161, 162, 163};
constexpr int kMagicAttack[3] = {102, 142, 154};

const std::array<NewRecipe, 4>& Conversions()
{
    static const std::array<NewRecipe, 4> recipes = {
        Conversion("[CONVERSION ORDER ATTACK ELF]", ItemCode(14, 394), {7, 8, 9, 10}, kElfSupport, kElfAttack),
        Conversion("[CONVERSION ORDER SUPPORT ELF]", ItemCode(14, 395), {7, 8, 9, 10}, kElfAttack, kElfSupport),
        Conversion("[CONVERSION ORDER ATTACK MAGIC]", ItemCode(14, 396), {8, 9, 10, 11}, kMagicSupport, kMagicAttack),
        Conversion("[CONVERSION ORDER SUPPORT MAGIC]", ItemCode(14, 397), {8, 9, 10, 11}, kMagicAttack,
                   kMagicSupport),
    };
    return recipes;
}
} // namespace

void CMixSystem::UpgradeBloodAngelSetMix(int index) { RunNewRecipe(index, Upgrades()[0]); }
void CMixSystem::UpgradeDarkAngelSetMix(int index) { RunNewRecipe(index, Upgrades()[1]); }
void CMixSystem::UpgradeHolyAngelSetMix(int index) { RunNewRecipe(index, Upgrades()[2]); }
void CMixSystem::UpgradeAwakeningSetMix(int index) { RunNewRecipe(index, Upgrades()[3]); }
void CMixSystem::UpgradeBlueEyeSetMix(int index) { RunNewRecipe(index, Upgrades()[4]); }
void CMixSystem::UpgradeSilverHeartSetMix(int index) { RunNewRecipe(index, Upgrades()[5]); }
void CMixSystem::UpgradeManticoreSetMix(int index) { RunNewRecipe(index, Upgrades()[6]); }
void CMixSystem::UpgradeBrilliantSetMix(int index) { RunNewRecipe(index, Upgrades()[7]); }

void CMixSystem::BloodAngelMix(int index)
{
    static const NewRecipe recipe = BloodAngel("[BLOODANGEL +0 MIX]", ItemCode(13, 407), FinishBloodAngel<0>);
    RunNewRecipe(index, recipe);
}

void CMixSystem::BloodAngelPlus11Mix(int index)
{
    static const NewRecipe recipe = BloodAngel("[BLOODANGEL +11 MIX]", ItemCode(14, 399), FinishBloodAngel<11>);
    RunNewRecipe(index, recipe);
}

void CMixSystem::DarkAngelSetMix(int index) { RunNewRecipe(index, DarkAngelSet()); }
void CMixSystem::HolyAngelSetMix(int index) { RunNewRecipe(index, HolyAngelSet()); }
void CMixSystem::ConversionOrderAttackElfMix(int index) { RunNewRecipe(index, Conversions()[0]); }
void CMixSystem::ConversionOrderSupportElfMix(int index) { RunNewRecipe(index, Conversions()[1]); }
void CMixSystem::ConversionOrderAttackMagicMix(int index) { RunNewRecipe(index, Conversions()[2]); }
void CMixSystem::ConversionOrderSupportMagicMix(int index) { RunNewRecipe(index, Conversions()[3]); }
