#pragma once
// The mastery items' extra option sets of "Items\\MasteryItemExtOptionSet.xml": weighted rows of six excellent
// option bytes per item, and the luck chance of the mastery item 0,105.
#include <cstdint>
#include <string>
#include <vector>

struct MasteryOptionRow
{
    int32_t ItemKindA = 0;
    int32_t ItemCat = 0;
    int32_t ItemIndex = 0;
    uint8_t ExOpt[6] = {};
    int32_t ItemRate = 0; // millionths, among the rows of its item
    int32_t LuckRate = 0; // millionths
};

void LoadMasteryItemExtOption(const std::string& path);
// Picks the six option bytes of a new mastery item; false only for a code above 16383.
bool MasteryItemExtOptionSet(int code, uint8_t (&options)[6]);
// true when the draw falls below the LuckRate of the row of item 0,105
bool MasteryItemExtOptionRateCheck();

const std::vector<MasteryOptionRow>& MasteryOptionRows();
