#pragma once
// The errtel option table of PentagramJewelOptionValue.xml, as the pentagram mixes load it and the item rules
// read it.
#include <array>
#include <cstdint>

constexpr int PENTAGRAM_JEWEL_OPTION_ROWS = 255;

// A row of PentagramJewelOptionValue.xml.
struct PentagramJewelOption
{
    int32_t Index = 0;
    int32_t ItemCat = 0;
    int32_t ItemIndex = 0;
    int32_t Rank = 0;
    int32_t OptionNum = 0;
    int32_t OptionRate = 0;
    int32_t RON = 0;
    int32_t OptionValue[11] = {};
    int32_t OptionRates[11] = {};
};

// The rows, one set for the server: the pentagram mix system loads them, and every reader of the table (the
// mix system itself, gPentagramJewelOptions) reads the same rows.
class PentagramJewelOptionTable
{
public:
    const std::array<PentagramJewelOption, PENTAGRAM_JEWEL_OPTION_ROWS>& JewelOptions() const { return jewelOptions_; }
    // true when a row of the option table names the code (both category and index non-zero)
    bool IsJewelOptionCode(int code) const;

protected:
    static std::array<PentagramJewelOption, PENTAGRAM_JEWEL_OPTION_ROWS> jewelOptions_;
};

// The rows as the item rules read them.
extern const PentagramJewelOptionTable gPentagramJewelOptions;
