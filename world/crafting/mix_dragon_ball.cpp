// The dragon-ball set and completed dragon balls and the blue companion egg, on the newer-recipe frame: each
// result is drawn from a fixed list with equal chances.
#include "world/crafting/mix_new_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/random_pickers.h"
#include "world/items/excellent_options.h"

#include <initializer_list>
#include <utility>

using namespace mix;

namespace
{
constexpr int kDragonBallArmour = ItemCode(14, 428);
constexpr int kEggCategory = 16;

int Pick(const std::vector<int>& list)
{
    CRandomManager picker;
    for (const int code : list)
        picker.Add(code, 1);
    return picker.Pick().value_or(0);
}

std::vector<int> DragonBallSetList()
{
    std::vector<int> list;
    for (int category = 7; category <= 11; ++category)
        for (const int index : {214, 215, 216, 218, 226, 227, 228, 229, 230, 236, 237, 238})
            list.push_back(ItemCode(category, index));
    return list;
}

std::vector<int> DragonBallCompleteList()
{
    std::vector<int> list = {kDragonBallArmour};
    for (int index = 167; index <= 194; ++index)
        list.push_back(ItemCode(kEggCategory, index));
    return list;
}

std::vector<int> BlueEggList()
{
    std::vector<int> list;
    for (const auto& [first, last] :
         std::initializer_list<std::pair<int, int>>{{0, 135}, {137, 166}, {212, 286}, {409, 464}, {480, 503}})
        for (int index = first; index <= last; ++index)
            list.push_back(ItemCode(kEggCategory, index));
    return list;
}

void LogDrawn(OBJECT_DATA& o, const NewRecipe& r, int code, const uint8_t (&options)[5])
{
    LogNewSuccess(o, r, "ItemType(%s) SocketOpt(%d/%d/%d/%d/%d)", ItemAttribute[code].Name, options[0], options[1],
                  options[2], options[3], options[4]);
}

void FinishSet(OBJECT_DATA& o, const NewRecipe& r, const NewCount&)
{
    static const std::vector<int> list = DragonBallSetList();
    NewResult n;
    n.code = Pick(list);
    ExtraOptionList options = {255, 255, 255, 255, 255};
    n.excellent = static_cast<uint8_t>(ExcellentOptionsRoll(ItemAttribute[n.code].KindA, options));
    for (int i = 0; i < 5; ++i)
        n.sockets[i] = options[i];
    AskNewResult(o, n);
    LogDrawn(o, r, n.code, n.sockets);
}

// A plain result of the list at level 1 (the dragon-ball armour token at level 0).
void AskPlain(OBJECT_DATA& o, const NewRecipe& r, const std::vector<int>& list)
{
    NewResult n;
    n.code = Pick(list);
    n.level = n.code == kDragonBallArmour ? 0 : 1;
    AskNewResult(o, n);
    LogDrawn(o, r, n.code, n.sockets);
}

void FinishComplete(OBJECT_DATA& o, const NewRecipe& r, const NewCount&)
{
    static const std::vector<int> list = DragonBallCompleteList();
    AskPlain(o, r, list);
}

void FinishEgg(OBJECT_DATA& o, const NewRecipe& r, const NewCount&)
{
    static const std::vector<int> list = BlueEggList();
    AskPlain(o, r, list);
}

NewRecipe Drawn(const char* tag, std::vector<Material> materials, int rate, NewFinish finish)
{
    NewRecipe r;
    r.tag = tag;
    r.materials = std::move(materials);
    r.rate = rate;
    r.finish = finish;
    return r;
}
} // namespace

void CMixSystem::DragonBallSetMix(int index)
{
    static const NewRecipe recipe = Drawn("[CREATION DRAGON BALL SET]",
                                          {{kDragonBallArmour}, {kChaosJewel}, {kBlessBundle, 2}, {kSoulBundle, 2},
                                           {kCreationJewel}},
                                          75, FinishSet);
    RunNewRecipe(index, recipe);
}

void CMixSystem::DragonBallCompleteMix(int index)
{
    static const NewRecipe recipe = [] {
        std::vector<Material> balls;
        for (int index = 421; index <= 427; ++index)
            balls.push_back({ItemCode(14, index)});
        balls.push_back({ItemCode(14, 405)});
        return Drawn("[CREATION DRAGON BALL COMPLETE]", std::move(balls), 60, FinishComplete);
    }();
    RunNewRecipe(index, recipe);
}

void CMixSystem::PexiBlueEggMix(int index)
{
    static const NewRecipe recipe = Drawn("[PEXI BLUE EGG MIX]",
                                          {{ItemCode(13, 211)}, {kBlessBundle, 2}, {kSoulBundle, 2},
                                           {ItemCode(14, 405)}, {kLifeJewel}},
                                          45, FinishEgg);
    RunNewRecipe(index, recipe);
}
