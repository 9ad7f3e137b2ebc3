#pragma once
// The excellent option tables of "\\Items\\ExcellentOptions.xml" and the rolls that choose the options
// of a new item: numbers 0-5 are bits of the excellent byte, 6 and above go into a five-byte list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MAX_EXCELLENT_COMMON_OPTION = 20;
constexpr int MAX_EXCELLENT_WING_OPTION = 40;
constexpr int MAX_EXCELLENT_CANDIDATES = 9;
constexpr int EXTRA_OPTION_LIST_SIZE = 5;
constexpr uint8_t EXTRA_OPTION_EMPTY = 255;

using ExtraOptionList = uint8_t[EXTRA_OPTION_LIST_SIZE];

struct ExcellentOptionEffect
{
    uint8_t Etc = 0;
    uint8_t Rate = 0;
    uint8_t Attack = 0;
    uint8_t Defense = 0;
    uint8_t Life = 0;
    uint8_t Mana = 0;
    uint8_t Skill = 0;
};

struct ExcellentOptionEntry
{
    int32_t ID = -1;
    int32_t ItemKindA_1 = -1;
    int32_t ItemKindA_2 = -1;
    int32_t ItemKindA_3 = -1;
    int32_t Number = -1;
    int32_t Operator = 0; // 100: Value is the position of an ExcellentOption formula
    int32_t Rate = 0;     // per 10000
    char Name[64] = {};
    int32_t Value = 0;
    ExcellentOptionEffect Effect;
};

struct WingOptionEntry
{
    int32_t ID = -1;
    int32_t ItemKindA = -1;
    int32_t ItemKindB = -1;
    int32_t Number = -1;
    int32_t Operator = 0;
    int32_t Rate = 0;
    char Name[64] = {};
    int32_t Value = 0;
    ExcellentOptionEffect Effect;
};

struct ExcellentCountRateEntry
{
    int32_t KindA = 0;
    int32_t Rates[MAX_EXCELLENT_CANDIDATES] = {}; // per 10000, for one to nine options
};

struct WingCountRateEntry
{
    int32_t KindA = 0;
    int32_t KindB = 0;
    int32_t Rates[MAX_EXCELLENT_CANDIDATES] = {};
};

struct ExcellentOptionTables
{
    std::array<ExcellentOptionEntry, MAX_EXCELLENT_COMMON_OPTION> Common{};
    std::array<WingOptionEntry, MAX_EXCELLENT_WING_OPTION> Wings{};
    std::vector<ExcellentCountRateEntry> CommonCountRates;
    std::vector<WingCountRateEntry> WingCountRates;
};

// Empties the tables first; a file that does not parse leaves them empty.
void LoadExcellentOptions(const std::string& path);
const ExcellentOptionTables& GetExcellentOptionTables();

// The rolls return the six-bit mask and fill the list; callers set the list to five 255 bytes first.
int ExcellentOptionsRoll(int kindA, ExtraOptionList& list);
int ExcellentOptionsRollCount(int kindA, ExtraOptionList& list, int count);
int ExcellentOptionsRollSpecial(int kindA, int kindB, ExtraOptionList& list);
int ExcellentOptionsRollSpecialCount(int kindA, int kindB, ExtraOptionList& list, int count);
