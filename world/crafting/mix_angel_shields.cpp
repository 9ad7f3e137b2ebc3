// The angel shields and books, DARKANGEL to BRILLIANT, on the newer-recipe frame: a failed roll keeps the main
// item at level 0.
#include "world/crafting/mix_new_frame.h"
#include "world/crafting/mix_system.h"

#include <array>

using namespace mix;

namespace
{
void Finish(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c, bool keepOption)
{
    const CItem& main = MainItem(o, c);
    NewResult n;
    n.code = c.result;
    n.skill = main.m_SkillFlag;
    n.luck = main.m_LuckFlag;
    n.option = keepOption ? main.m_OptionLevel : 0;
    n.excellent = main.m_Excellent;
    for (int i = 0; i < 5; ++i)
        n.sockets[i] = main.m_Socket[i];
    AskNewResult(o, n);
    const uint8_t* s = main.m_Socket;
    LogNewSuccess(o, r, "ItemType(%s) SocketOpt(%d/%d/%d/%d/%d)", ItemAttribute[c.result].Name, s[0], s[1], s[2],
                  s[3], s[4]);
}

struct Row
{
    const char* tag;
    int token;
    int main;
    int result;
};

constexpr int kTokens[7] = {ItemCode(14, 386), ItemCode(14, 406), ItemCode(14, 409), ItemCode(14, 410),
                            ItemCode(14, 411), ItemCode(14, 412), ItemCode(14, 413)};

constexpr Row kShields[7] = {
    {"[CREATION DARKANGEL SHIELD]", kTokens[0], ItemCode(6, 44), ItemCode(6, 45)},
    {"[CREATION HOLYANGEL SHIELD]", kTokens[1], ItemCode(6, 45), ItemCode(6, 46)},
    {"[CREATION AWAKENING SHIELD]", kTokens[2], ItemCode(6, 46), ItemCode(6, 47)},
    {"[CREATION BLUE EYE SHIELD]", kTokens[3], ItemCode(6, 47), ItemCode(6, 48)},
    {"[CREATION SILVER HEART SHIELD]", kTokens[4], ItemCode(6, 48), ItemCode(6, 49)},
    {"[CREATION MANTICORE SHIELD]", kTokens[5], ItemCode(6, 49), ItemCode(6, 50)},
    {"[CREATION BRILLIANT SHIELD]", kTokens[6], ItemCode(6, 50), ItemCode(6, 51)},
};

constexpr Row kBooks[7] = {
    {"[CREATION DARKANGEL BOOK]", kTokens[0], ItemCode(5, 57), ItemCode(5, 58)},
    {"[CREATION HOLYANGEL BOOK]", kTokens[1], ItemCode(5, 58), ItemCode(5, 59)},
    {"[CREATION AWAKENING BOOK]", kTokens[2], ItemCode(5, 59), ItemCode(5, 60)},
    {"[CREATION BLUE EYE BOOK]", kTokens[3], ItemCode(5, 60), ItemCode(5, 63)},
    {"[CREATION SILVER HEART BOOK]", kTokens[4], ItemCode(5, 63), ItemCode(5, 66)},
    {"[CREATION MANTICORE BOOK]", kTokens[5], ItemCode(5, 66), ItemCode(5, 97)},
    {"[CREATION BRILLIANT BOOK]", kTokens[6], ItemCode(5, 97), ItemCode(5, 100)},
};

NewRecipe Recipe(const Row& row, NewFinish finish)
{
    NewRecipe r;
    r.tag = row.tag;
    r.materials = AngelMaterials(row.token);
    r.mains = {{row.main, row.result}};
    r.unlisted = Unlisted::Level11Option4;
    r.rate = 80;
    r.disposal = Disposal::KeepMain;
    r.finish = finish;
    return r;
}

template <size_t N>
std::array<NewRecipe, N> Recipes(const Row (&rows)[N], NewFinish finish)
{
    std::array<NewRecipe, N> recipes;
    for (size_t i = 0; i < N; ++i)
        recipes[i] = Recipe(rows[i], finish);
    return recipes;
}

void RunShield(int index, int tier)
{
    static const auto recipes = Recipes(kShields, [](OBJECT_DATA& o, const NewRecipe& r, const NewCount& c) {
        Finish(o, r, c, true);
    });
    RunNewRecipe(index, recipes[static_cast<size_t>(tier)]);
}

void RunBook(int index, int tier)
{
    static const auto recipes = Recipes(kBooks, [](OBJECT_DATA& o, const NewRecipe& r, const NewCount& c) {
        Finish(o, r, c, false);
    });
    RunNewRecipe(index, recipes[static_cast<size_t>(tier)]);
}
} // namespace

void CMixSystem::DarkAngelShieldMix(int index) { RunShield(index, 0); }
void CMixSystem::HolyAngelShieldMix(int index) { RunShield(index, 1); }
void CMixSystem::AwakeningShieldMix(int index) { RunShield(index, 2); }
void CMixSystem::BlueEyeShieldMix(int index) { RunShield(index, 3); }
void CMixSystem::SilverHeartShieldMix(int index) { RunShield(index, 4); }
void CMixSystem::ManticoreShieldMix(int index) { RunShield(index, 5); }
void CMixSystem::BrilliantShieldMix(int index) { RunShield(index, 6); }
void CMixSystem::DarkAngelBookMix(int index) { RunBook(index, 0); }
void CMixSystem::HolyAngelBookMix(int index) { RunBook(index, 1); }
void CMixSystem::AwakeningBookMix(int index) { RunBook(index, 2); }
void CMixSystem::BlueEyeBookMix(int index) { RunBook(index, 3); }
void CMixSystem::SilverHeartBookMix(int index) { RunBook(index, 4); }
void CMixSystem::ManticoreBookMix(int index) { RunBook(index, 5); }
void CMixSystem::BrilliantBookMix(int index) { RunBook(index, 6); }
