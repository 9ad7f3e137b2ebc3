// The angel weapon line, DARKANGEL to BRILLIANT, and the MITHOS BONE BLADE, on the newer-recipe frame.
#include "world/crafting/mix_new_frame.h"
#include "world/crafting/mix_system.h"
#include "world/items/mastery_options.h"

#include <array>

using namespace mix;

namespace
{
constexpr int W(int category, int index)
{
    return ItemCode(category, index);
}

// The result keeps the weapon's skill, luck, excellent byte and sockets.
NewResult FromWeapon(const CItem& weapon, int code)
{
    NewResult n;
    n.code = code;
    n.skill = weapon.m_SkillFlag;
    n.luck = weapon.m_LuckFlag;
    n.excellent = weapon.m_Excellent;
    for (int i = 0; i < 5; ++i)
        n.sockets[i] = weapon.m_Socket[i];
    return n;
}

void FinishWeapon(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    const CItem& weapon = MainItem(o, c);
    AskNewResult(o, FromWeapon(weapon, c.result));
    const uint8_t* s = weapon.m_Socket;
    LogNewSuccess(o, r, "ItemType(%d) Skill(%d) Luck(%d) NewOption(%d) SocketOpt(%d/%d/%d/%d/%d)", c.result,
                  weapon.m_SkillFlag, weapon.m_LuckFlag, weapon.m_Excellent, s[0], s[1], s[2], s[3], s[4]);
}

void FinishDarkAngelWeapon(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    const CItem& weapon = MainItem(o, c);
    AskNewResult(o, FromWeapon(weapon, c.result));
    const uint8_t* s = weapon.m_Socket;
    LogNewSuccess(o, r, "ItemType(%s) Skill(%d) Luck(%d) NewOption(%d) SocketOpt(%d/%d/%d/%d/%d)",
                  ItemAttribute[c.result].Name, weapon.m_SkillFlag, weapon.m_LuckFlag, weapon.m_Excellent, s[0],
                  s[1], s[2], s[3], s[4]);
}

struct WeaponRow
{
    const char* tag;
    int token;
    std::vector<MainPair> mains;
};

NewRecipe Weapon(const WeaponRow& row, bool rolls)
{
    NewRecipe r;
    r.tag = row.tag;
    r.materials = AngelMaterials(row.token);
    r.mains = row.mains;
    r.unlisted = Unlisted::Level11Option4;
    r.rolls = rolls;
    r.finish = rolls ? FinishWeapon : FinishDarkAngelWeapon;
    return r;
}

enum Tier
{
    DARKANGEL,
    HOLYANGEL,
    AWAKENING,
    BLUE_EYE,
    SILVER_HEART,
    MANTICORE,
    BRILLIANT,
    TIERS
};

const std::array<NewRecipe, TIERS>& Weapons()
{
    static const std::array<NewRecipe, TIERS> recipes = {
        Weapon({"[DARKANGEL WEAPON]", W(14, 386),
                {{W(0, 42), W(0, 54)}, {W(0, 44), W(0, 55)}, {W(0, 46), W(0, 56)}, {W(0, 105), W(0, 106)},
                 {W(2, 22), W(2, 26)}, {W(3, 19), W(3, 24)}, {W(4, 28), W(4, 31)}, {W(4, 34), W(4, 35)},
                 {W(5, 41), W(5, 51)}, {W(5, 43), W(5, 52)}}},
               false),
        Weapon({"[HOLYANGEL WEAPON]", W(14, 406),
                {{W(0, 54), W(0, 57)}, {W(0, 55), W(0, 58)}, {W(0, 106), W(0, 107)}, {W(2, 26), W(2, 27)},
                 {W(3, 24), W(3, 25)}, {W(5, 51), W(5, 53)}, {W(5, 52), W(5, 54)}, {W(0, 56), -1}}},
               true),
        Weapon({"[AWAKENING WEAPON]", W(14, 409),
                {{W(0, 57), W(0, 69)}, {W(0, 58), W(0, 70)}, {W(0, 107), W(0, 108)}, {W(2, 27), W(2, 28)},
                 {W(3, 25), W(3, 28)}, {W(5, 53), W(5, 55)}, {W(5, 54), W(5, 56)}}},
               true),
        Weapon({"[BLUE EYE WEAPON]", W(14, 410),
                {{W(0, 69), W(0, 60)}, {W(0, 70), W(0, 61)}, {W(0, 108), W(0, 109)}, {W(2, 28), W(2, 29)},
                 {W(3, 28), W(3, 29)}, {W(5, 55), W(5, 61)}, {W(5, 56), W(5, 62)}}},
               true),
        Weapon({"[SILVER HEART WEAPON]", W(14, 411),
                {{W(0, 60), W(0, 63)}, {W(0, 61), W(0, 64)}, {W(0, 109), W(0, 110)}, {W(2, 29), W(2, 30)},
                 {W(3, 29), W(3, 30)}, {W(5, 61), W(5, 64)}, {W(5, 62), W(5, 65)}}},
               true),
        Weapon({"[MANTICORE WEAPON]", W(14, 412),
                {{W(0, 63), W(0, 66)}, {W(0, 64), W(0, 67)}, {W(0, 110), W(0, 111)}, {W(2, 30), W(2, 31)},
                 {W(3, 30), W(3, 31)}, {W(5, 64), W(5, 95)}, {W(5, 65), W(5, 96)}}},
               true),
        Weapon({"[BRILLIANT WEAPON]", W(14, 413),
                {{W(0, 66), W(0, 71)}, {W(0, 67), W(0, 72)}, {W(2, 31), W(2, 32)}, {W(3, 31), W(3, 32)},
                 {W(5, 95), W(5, 98)}, {W(5, 96), W(5, 99)}}},
               true),
    };
    return recipes;
}

constexpr int kMithosResult = W(0, 73);

// Six drawn option numbers: below 6 a bit of the new excellent byte, 6 and above the next socket byte.
void FinishMithos(OBJECT_DATA& o, const NewRecipe& r, const NewCount& c)
{
    uint8_t options[6] = {255, 255, 255, 255, 255, 255};
    MasteryItemExtOptionSet(kMithosResult, options);
    uint8_t excellent = 0;
    uint8_t sockets[5] = {255, 255, 255, 255, 255};
    int next = 0;
    for (const uint8_t number : options)
    {
        if (number < 6)
            excellent = static_cast<uint8_t>(excellent | (1 << (5 - number)));
        else if (next < 5)
            sockets[next++] = number;
    }
    CItem& blade = o.pChaosBox[c.mainPosition >= 0 ? c.mainPosition : 0];
    blade.m_Excellent = excellent;
    NewResult n;
    n.code = kMithosResult;
    n.skill = blade.m_SkillFlag;
    n.luck = blade.m_LuckFlag;
    n.excellent = excellent;
    for (int i = 0; i < 5; ++i)
        n.sockets[i] = sockets[i];
    AskNewResult(o, n);
    const uint8_t* s = blade.m_Socket;
    LogNewSuccess(o, r, "ItemType(%d) Skill(%d) Luck(%d) NewOption(%d) SocketOpt(%d/%d/%d/%d/%d)", kMithosResult,
                  blade.m_SkillFlag, blade.m_LuckFlag, excellent, s[0], s[1], s[2], s[3], s[4]);
}

const NewRecipe& Mithos()
{
    static const NewRecipe recipe = [] {
        NewRecipe r;
        r.tag = "[MITHOS BONE BLADE]";
        r.materials = {{W(14, 408)}, {W(14, 405)}, {kBlessBundle, 2}, {kSoulBundle, 2}, {kCreationJewel}};
        r.mains = {{W(0, 22), kMithosResult}};
        r.mainFits = [](const CItem& item) { return item.IsExcellentOrSocketed() != 0; };
        r.unlisted = Unlisted::Level15Option4;
        r.finish = FinishMithos;
        return r;
    }();
    return recipe;
}
} // namespace

void CMixSystem::DarkAngelWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[DARKANGEL]);
}

void CMixSystem::HolyAngelWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[HOLYANGEL]);
}

void CMixSystem::AwakeningWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[AWAKENING]);
}

void CMixSystem::BlueEyeWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[BLUE_EYE]);
}

void CMixSystem::SilverHeartWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[SILVER_HEART]);
}

void CMixSystem::ManticoreWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[MANTICORE]);
}

void CMixSystem::BrilliantWeaponMix(int index)
{
    RunNewRecipe(index, Weapons()[BRILLIANT]);
}

void CMixSystem::MithosBoneBladeMix(int index)
{
    RunNewRecipe(index, Mithos());
}
