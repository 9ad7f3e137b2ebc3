#pragma once
// The frame of the newer fixed recipes (numbers 78-124 but the archangel ones): exact counts of the materials,
// one main item of the recipe's list, a fixed rate and zen with castle tax, the recipe's own box disposal on a
// failed roll, and the result asked for with the inventory committed at once.
#include "world/crafting/mix_frame.h"

#include "common/log.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mix
{
// A main item and its result; result -1 for a main item the recipe accepts without naming a result.
struct MainPair
{
    int main;
    int result;
};

// How an item that is neither a material nor a listed main item is taken.
enum class Unlisted : uint8_t
{
    Refuse,            // always refuses
    Level11Option4,    // level 11+ with add-option 4+ counts as a main item
    Level15Option4,    // level 15 exactly with add-option 4+
    Level11Excellent,  // level 11+ and excellent or socketed
    Level11Option4Set, // level 11+, add-option 4+ and set bits exactly 1
    SetBits,           // set bits exactly 1
};

enum class Disposal : uint8_t
{
    Empty,
    KeepMain,
};

struct NewRecipe;

// What the count found: the remembered main position and the looked-up result.
struct NewCount
{
    int mainPosition = -1;
    int result = -1;
};

// Asks for the result and logs its success line; the frame commits and releases the lock after it.
using NewFinish = void (*)(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c);

struct NewRecipe
{
    const char* tag = "";
    std::vector<Material> materials; // each exactly once, in the order items are tested
    std::vector<MainPair> mains;     // empty: the recipe takes no main item
    Unlisted unlisted = Unlisted::Refuse;
    bool rolls = true;
    int rate = 100;
    int64_t zen = 10000000;
    Disposal disposal = Disposal::Empty;
    NewFinish finish = nullptr;
    bool (*mainFits)(const CItem&) = nullptr; // a main-coded item that fails it is neither counted nor refused
};

// The frame for the user's box. A main item accepted without a result, or an unlisted item taken for the main
// item without a listed one beside it, refuses the combination: there is nothing to make.
void RunNewRecipe(int index, const NewRecipe& r);

// Main pairs of one category: indexes first..last become to.., in order; to -1 accepts them without result.
void AddRange(std::vector<MainPair>& pairs, int category, int first, int last, int to);
// The same for several categories at once.
void AddRange(std::vector<MainPair>& pairs, std::initializer_list<int> categories, int first, int last, int to);

// The five standard materials of the angel lines: the token, chaos, bless and soul bundles of level 2, creation.
std::vector<Material> AngelMaterials(int token);

// ItemCreate of the result (to the box unless told), loot owner the user.
struct NewResult
{
    int code = -1;
    uint8_t level = 0;
    uint8_t durability = 0; // 0: the item's default
    uint16_t destination = kChaosBoxDestination;
    uint8_t skill = 0;
    uint8_t luck = 0;
    uint8_t option = 0;
    uint8_t excellent = 0;
    uint8_t set = 0;
    uint8_t sockets[5] = {255, 255, 255, 255, 255};
};
void AskNewResult(OBJECT_DATA& o, const NewResult& r);

// The main item of the count (position 0 when none was remembered).
const CItem& MainItem(const OBJECT_DATA& o, const NewCount& c);

// "%s [%s][%s] CBMix Success. " + rest, in green, with the tag, account and name in front.
void LogNewSuccess(const OBJECT_DATA& o, const NewRecipe& r, const char* format, ...) PRINTF_FORMAT(3, 4);
} // namespace mix
