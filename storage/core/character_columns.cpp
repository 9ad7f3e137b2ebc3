#include "storage/core/character_columns.h"

#include "storage/core/column_table.h"
#include "storage/core/query.h"

#include <array>

using namespace KsCharacterMsg;

namespace
{
// What the battlefield's storage, which has no such column, does with it.
enum class OnBattlefield : uint8_t
{
    Stored,
    Left,        // not read: the answer carries 0
    ReadMissing, // not selected but read, so it answers what a missing column reads as (-1)
};

struct Column
{
    const char* name;                     // nullptr: the name SQLTables.ini gives
    std::string KsSqlTables::*configured;
    const char* conversion;               // the value in the UPDATE; nullptr: only loaded
    OnBattlefield battlefield;
    void (*load)(const CQuery&, const char*, DGCharLoad&);
    SqlArg (*save)(const GDCharSave&);
};

constexpr OnBattlefield kStored = OnBattlefield::Stored;

template <auto LoadField, auto SaveField, class Cut = typename ColumnMemberOf<decltype(LoadField)>::Field>
constexpr Column Number(const char* name, const char* conversion = "%d", OnBattlefield battlefield = kStored)
{
    return {name, nullptr, conversion, battlefield, ReadColumnNumber<LoadField, Cut>, BindColumnNumber<SaveField>};
}

template <auto LoadField, auto SaveField>
constexpr Column Configured(std::string KsSqlTables::*configured)
{
    return {nullptr, configured, "%d", kStored, ReadColumnNumber<LoadField>, BindColumnNumber<SaveField>};
}

template <auto LoadField>
constexpr Column LoadOnly(const char* name)
{
    return {name, nullptr, nullptr, kStored, ReadColumnNumber<LoadField>, nullptr};
}

using L = DGCharLoad;
using S = GDCharSave;
using T = KsSqlTables;

const std::array kColumns = {
    Number<&L::level, &S::level>("cLevel"),
    Number<&L::masterLevel, &S::masterLevel>("mLevel"),
    Number<&L::charClass, &S::charClass>("Class"),
    Number<&L::levelUpPoint, &S::levelUpPoint>("LevelUpPoint"),
    Number<&L::masterPoint, &S::masterPoint>("mlPoint"),
    Number<&L::experience, &S::experience>("Experience", "%I64d"),
    Number<&L::masterExperience, &S::masterExperience>("mlExperience", "%I64d"),
    Number<&L::masterNextExp, &S::masterNextExp>("mlNextExp", "%I64d"),
    Number<&L::strength, &S::strength>("Strength"),
    Number<&L::dexterity, &S::dexterity>("Dexterity"),
    Number<&L::vitality, &S::vitality>("Vitality"),
    Number<&L::energy, &S::energy>("Energy"),
    Number<&L::money, &S::money>("Money"),
    Number<&L::life, &S::life>("Life", "%f"),
    Number<&L::maxLife, &S::maxLife>("MaxLife", "%f"),
    Number<&L::mana, &S::mana>("Mana", "%f"),
    Number<&L::maxMana, &S::maxMana>("MaxMana", "%f"),
    // The load answers the map's low byte only.
    Number<&L::mapNumber, &S::mapNumber, uint8_t>("MapNumber"),
    Number<&L::mapX, &S::mapX>("MapPosX"),
    Number<&L::mapY, &S::mapY>("MapPosY"),
    Number<&L::mapDir, &S::mapDir>("MapDir"),
    Number<&L::pkCount, &S::pkCount>("PkCount"),
    Number<&L::pkLevel, &S::pkLevel>("PkLevel"),
    Number<&L::pkTime, &S::pkTime>("PkTime"),
    LoadOnly<&L::ctlCode>("CtlCode"),
    Number<&L::leadership, &S::leadership>("Leadership"),
    Number<&L::chatLimitTime, &S::chatLimitTime>("ChatLimitTime"),
    Configured<&L::resets, &S::resets>(&T::ResetCol),
    Number<&L::married, &S::married>("Married"),
    Column{"MarryName", nullptr, "'%s'", kStored, ReadColumnText<&L::marryName>, BindColumnText<&S::marryName>},
    LoadOnly<&L::inventoryExpansion>("InventoryExpansion"),
    Number<&L::winDuels, &S::winDuels>("WinDuels"),
    Number<&L::loseDuels, &S::loseDuels>("LoseDuels"),
    Number<&L::blockChatTime, &S::blockChatTime>("BlockChatTime", "%I64d"),
    Number<&L::penaltyMask, &S::penaltyMask>("PenaltyMask"),
    Number<&L::ruud, &S::ruud>("Ruud", "%d", OnBattlefield::Left),
    Number<&L::playGuide, &S::playGuide>("PlayGuide", "%d", OnBattlefield::Left),
    Number<&L::fruitAddPoint, &S::fruitAddPoint>("FruitAddPoint"),
    Number<&L::fruitSubPoint, &S::fruitSubPoint>("FruitSubPoint"),
    Configured<&L::grandResets, &S::grandResets>(&T::GranResetCol),
    Configured<&L::bonusStr, &S::bonusStr>(&T::GRBonusSTRCol),
    Configured<&L::bonusAgi, &S::bonusAgi>(&T::GRBonusAGICol),
    Configured<&L::bonusHp, &S::bonusHp>(&T::GRBonusHPCol),
    Configured<&L::bonusMp, &S::bonusMp>(&T::GRBonusMPCol),
    Configured<&L::bonusCmd, &S::bonusCmd>(&T::GRBonusCMDCol),
    Configured<&L::customQuest, &S::customQuest>(&T::CustomQuestOnCol),
    Configured<&L::giftItem, &S::giftItem>(&T::GiftItemCol),
    Number<&L::autoReset, &S::autoReset>("AutoReset", "%d", OnBattlefield::ReadMissing),
    Number<&L::questIndex, &S::questIndex>("QuestIndex", "%d", OnBattlefield::ReadMissing),
    Number<&L::questVar, &S::questVar>("QuestVar", "%d", OnBattlefield::ReadMissing),
    Number<&L::questState, &S::questState>("QuestState", "%d", OnBattlefield::ReadMissing),
};

bool InStorage(const Column& c, bool battlefield)
{
    return !battlefield || c.battlefield == OnBattlefield::Stored;
}

const char* NameOf(const Column& c, const KsSqlTables& tables)
{
    return c.name ? c.name : (tables.*c.configured).c_str();
}

// The statement's text is the same for every save: made once for each storage.
template <class Make>
const std::string& OncePerStorage(bool battlefield, Make make)
{
    static const std::array<std::string, 2> formats = {make(false), make(true)};
    return formats[battlefield ? 1 : 0];
}
}

namespace KsCharacterColumns
{
const std::string& SelectFormat(bool battlefield)
{
    return OncePerStorage(battlefield, [](bool onBattlefield) {
        std::string f = "SELECT ";
        for (const Column& c : kColumns)
        {
            if (!InStorage(c, onBattlefield))
                continue;
            if (f.size() > 7)
                f += ", ";
            f += c.name ? c.name : "%s";
        }
        return f + " FROM Character WHERE Name='%s' AND AccountID='%s'";
    });
}

void AddSelectArgs(const KsSqlTables& tables, bool battlefield, std::vector<SqlArg>& args)
{
    for (const Column& c : kColumns)
        if (!c.name && InStorage(c, battlefield))
            args.push_back(MakeSqlArg(NameOf(c, tables)));
}

void Load(const CQuery& q, const KsSqlTables& tables, bool battlefield, DGCharLoad& answer)
{
    for (const Column& c : kColumns)
        if (InStorage(c, battlefield) || c.battlefield == OnBattlefield::ReadMissing)
            c.load(q, NameOf(c, tables), answer);
}

const std::string& UpdateFormat(bool battlefield)
{
    return OncePerStorage(battlefield, [](bool onBattlefield) {
        std::string f = "UPDATE Character SET ";
        bool first = true;
        for (const Column& c : kColumns)
        {
            if (!c.save || !InStorage(c, onBattlefield))
                continue;
            if (!first)
                f += ", ";
            first = false;
            f.append(c.name ? c.name : "%s").append("=").append(c.conversion);
        }
        return f + ", Inventory=?, MagicList=?, Quest=? WHERE Name='%s' AND AccountID='%s'";
    });
}

void AddSaveArgs(const KsSqlTables& tables, bool battlefield, const GDCharSave& save, std::vector<SqlArg>& args)
{
    for (const Column& c : kColumns)
    {
        if (!c.save || !InStorage(c, battlefield))
            continue;
        if (!c.name)
            args.push_back(MakeSqlArg(NameOf(c, tables)));
        args.push_back(c.save(save));
    }
}
}
