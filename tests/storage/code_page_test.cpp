#include "storage/core/code_page.h"

#include <gtest/gtest.h>

TEST(CodePage1252, EveryByteComesBackAsItWent)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage1252, CharactersAndTheFiveUnnamedBytes)
{
    struct Case
    {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"Aldric", "Aldric"},
        {"\x80", "\xE2\x82\xAC"},               // the euro sign
        {"\xE9", "\xC3\xA9"},                   // e acute, as the server stored it before
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // kept as their control characters
        {"\x9F", "\xC5\xB8"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(CodePage1252, WhatTheCodePageCannotHoldBecomesAQuestionMark)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"\xE6\x97\xA5", "?"},       // a character outside the code page
        {"\xF0\x9F\x98\x80x", "?x"}, // four bytes
        {"\xC3", "?"},               // cut short
        {"\xC3(", "?("},             // a broken sequence
        {"\xFF", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    for (const char* name : {"WIN1252", "win1252", "Windows-1252", "CP1252", "cp_1252"})
        EXPECT_TRUE(IsCodePage1252(name)) << name;
    for (const char* name : {"UTF8", "LATIN1", "WIN1251", ""})
        EXPECT_FALSE(IsCodePage1252(name)) << name;
}
