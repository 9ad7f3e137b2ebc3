#pragma once
// The per-character sums of the 380 option types, kept on the object record.
#include <cstdint>

constexpr int ITEM_380_OPTION_TYPES = 8; // types 1-8; sums[type - 1]

// Sum(t) is type t.
struct Item380OptionSums
{
    int16_t Value[ITEM_380_OPTION_TYPES] = {};
    int16_t Sum(int type) const { return type >= 1 && type <= ITEM_380_OPTION_TYPES ? Value[type - 1] : 0; }
};
