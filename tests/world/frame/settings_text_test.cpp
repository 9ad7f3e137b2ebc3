#include "world/base/settings/settings_text.h"

#include <gtest/gtest.h>

TEST(SettingsText, OnlyTheOneNumberIsFilledIn)
{
    struct Case
    {
        const char* text;
        int64_t value;
        const char* expected;
    } cases[] = {
        {"You need %d resets", 5, "You need 5 resets"},
        {"%d of %d", 3, "3 of %d"},                  // one argument: the second placeholder stays
        {"100%% sure: %d", 7, "100% sure: 7"},
        {"%s %n %x %d", 9, "%s %n %x 9"},            // nothing else is read as a format
        {"Wait %3d s", 4, "Wait   4 s"},
        {"%-4d|", 2, "2   |"},
        {"%ld and %u", 8, "8 and %u"},
        {"%99999999d", 1, "%99999999d"},             // widths are short: no huge padding
        {"no placeholder", 1, "no placeholder"},
        {"trailing %", 1, "trailing %"},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteSettingArg(c.text, c.value), c.expected) << c.text;
}
