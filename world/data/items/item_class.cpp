#include "world/data/items/item_class.h"

#include "world/data/items/item_attribute.h"

namespace
{
struct WingGradeRange
{
    int first;
    int last;
    int grade;
};

constexpr WingGradeRange kWingGrades[] = {
    {ItemCode(12, 0), ItemCode(12, 2), 11},     {ItemCode(12, 41), ItemCode(12, 41), 11},
    {ItemCode(12, 3), ItemCode(12, 6), 12},     {ItemCode(12, 42), ItemCode(12, 42), 12},
    {ItemCode(12, 49), ItemCode(12, 49), 12},   {ItemCode(12, 269), ItemCode(12, 269), 12},
    {ItemCode(13, 30), ItemCode(13, 30), 12},   {ItemCode(12, 36), ItemCode(12, 40), 13},
    {ItemCode(12, 43), ItemCode(12, 43), 13},   {ItemCode(12, 50), ItemCode(12, 50), 13},
    {ItemCode(12, 270), ItemCode(12, 270), 13}, {ItemCode(12, 130), ItemCode(12, 135), 14},
    {ItemCode(12, 278), ItemCode(12, 278), 14}, {ItemCode(12, 262), ItemCode(12, 265), 15},
    {ItemCode(12, 266), ItemCode(12, 266), 16}, {ItemCode(12, 267), ItemCode(12, 267), 17},
    {ItemCode(12, 268), ItemCode(12, 268), 18}, {ItemCode(12, 279), ItemCode(12, 282), 19},
    {ItemCode(12, 283), ItemCode(12, 283), 20}, {ItemCode(12, 284), ItemCode(12, 287), 21},
};
}

int GetItemWingGrade(int code)
{
    for (const WingGradeRange& range : kWingGrades)
    {
        if (code >= range.first && code <= range.last)
            return range.grade;
    }
    return WING_GRADE_NONE;
}

int GetWingAppearanceIndex(int codeOrIndex, int level)
{
    int index;
    if (codeOrIndex == ItemCode(13, 30) || codeOrIndex == 30)
        return 30;
    if (codeOrIndex >= ItemCode(12, 0) && codeOrIndex <= ItemCode(12, 511))
        index = ItemIndex(codeOrIndex);
    else if (codeOrIndex >= 0 && codeOrIndex <= 287)
        index = codeOrIndex;
    else
        return 0;

    struct Range
    {
        int first;
        int last;
        int base; // result of the first index
    };
    static constexpr Range kRanges[] = {
        {0, 6, 1},       {36, 43, 8},     {49, 50, 16},    {130, 135, 18}, {262, 267, 24},
        {268, 268, 35},  {269, 269, 31},  {278, 278, 33},  {279, 282, 36}, {283, 283, 29},
        {284, 287, 24},
    };
    if (index == 270)
        return level == 15 ? 34 : 32;
    for (const Range& range : kRanges)
    {
        if (index >= range.first && index <= range.last)
            return range.base + index - range.first;
    }
    return 0;
}

bool IsMountPetItem(int code)
{
    return (code >= ItemCode(13, 2) && code <= ItemCode(13, 4)) || code == ItemCode(13, 37);
}

bool IsLockableCharmItem(int code)
{
    return (code >= ItemCode(13, 128) && code <= ItemCode(13, 134)) ||
           (code >= ItemCode(13, 177) && code <= ItemCode(13, 179)) || code == ItemCode(13, 476);
}

bool IsPolymorphSkinClass(int monsterClass)
{
    static constexpr int kClasses[] = {2,   7,   8,   9,   14,  41,  372, 373, 374, 378,
                                       477, 503, 548, 616, 617, 625, 626, 642, 646, 706};
    for (int c : kClasses)
    {
        if (c == monsterClass)
            return true;
    }
    return false;
}
