// The symbols players may type: the table of single characters per use, the patterns of the other mode, a
// broken file, and the sample data's table.
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "world/base/settings/chat_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kChat = 0;
constexpr int kName = 1;
constexpr int kGuild = 2;
constexpr int kAccount = 3;

class ProhibitedSymbolsTest : public ::testing::Test
{
protected:
    void Load(const std::string& xml) { symbols_.Load(dir_.Write("ProhibitedSymbols.xml", xml)); }
    bool Logged(const std::string& part) const { return log_.Contains(part); }

    TempDir dir_;
    ProhibitedSymbols symbols_;
    LogCapture log_;
};

struct Check
{
    const char* text;
    int use;
    bool passes;
};
} // namespace

TEST_F(ProhibitedSymbolsTest, TheTableForbidsEachSymbolOnlyForTheUsesMarkedWithOne)
{
    Load(R"(<ProhibitedSymbols Mode="0"><Symbols>
        <Note Symbol="~" Chat="1" />
        <Restrict Symbol="!" Chat="1" CharName="0" GuildName="1" AccountLogin="0" />
        <!-- every element from the first Restrict on is a row, whatever its name -->
        <Symbol Symbol="#" Chat="1" />
        <Restrict Symbol="ab" CharName="1" />
        <Restrict Symbol="é" CharName="1" GuildName="1" />
        <Restrict Symbol="!" Chat="0" CharName="1" />
        <Restrict Symbol="" Chat="1" />
    </Symbols></ProhibitedSymbols>)");
    EXPECT_EQ(symbols_.Mode(), 0);
    EXPECT_EQ(symbols_.SymbolCount(), 4u);
    EXPECT_TRUE(Logged("Loaded 4 prohibited symbols"));
    const Check checks[] = {
        {"hello!", kChat, false},
        {"Hero!", kName, true}, // the first entry of a symbol stays: names may hold it
        {"Guild!", kGuild, false},
        {"acc!", kAccount, true},
        {"Abba", kName, false}, // only the first character of a longer symbol
        {"Bob", kName, true},
        {"René", kName, false},
        {"Ren\xE9", kName, false}, // the same character in the client's code page
        {"René", kChat, true},
        {"", kName, true},
        {"Rene", 7, false}, // no such use
        {"a#b", kChat, false},
        {"a~b", kChat, true}, // before the first Restrict: no row
    };
    for (const Check& c : checks)
        EXPECT_EQ(symbols_.Validate(c.text, c.use), c.passes) << c.text << " use " << c.use;
}

TEST_F(ProhibitedSymbolsTest, PatternsMustMatchTheWholeText)
{
    Load(R"(<ProhibitedSymbols Mode="1"><Regex>
        <Type System="1" Regex="[A-Za-z]{3,10}" />
        <Type System="2" Regex="[" />
        <Type System="9" Regex=".*" />
    </Regex></ProhibitedSymbols>)");
    EXPECT_TRUE(Logged("the pattern of System 2 is no valid regular expression"));
    EXPECT_TRUE(Logged("System 9 is no use of the prohibited symbols"));
    const Check checks[] = {
        {"Roadster", kName, true},
        {"Ro", kName, false},
        {"Road ster", kName, false},
        {"Roadster1", kName, false},
        {"Guild", kGuild, false}, // a broken pattern lets nothing through
        {"", kChat, true},        // no pattern: only the empty text matches it
        {"hello", kChat, false},
    };
    for (const Check& c : checks)
        EXPECT_EQ(symbols_.Validate(c.text, c.use), c.passes) << c.text << " use " << c.use;
}

TEST_F(ProhibitedSymbolsTest, ABrokenFileEmptiesTheTableAndKeepsModeAndPatterns)
{
    Load(R"(<ProhibitedSymbols Mode="1"><Symbols><Restrict Symbol="x" CharName="1" /></Symbols>
        <Regex><Type System="1" Regex="[a-z]+" /></Regex></ProhibitedSymbols>)");
    Load("<ProhibitedSymbols Mode=\"0\"><Symbols>");
    EXPECT_TRUE(Logged("file loading error"));
    EXPECT_EQ(symbols_.Mode(), 1);
    EXPECT_EQ(symbols_.SymbolCount(), 0u);
    EXPECT_TRUE(symbols_.Validate("abc", kName));
    EXPECT_FALSE(symbols_.Validate("ABC", kName));

    // A file without the root element: the table mode, nothing forbidden.
    Load("<Other />");
    EXPECT_EQ(symbols_.Mode(), 0);
    EXPECT_TRUE(symbols_.Validate("ABC x", kName));
}

TEST_F(ProhibitedSymbolsTest, TheSampleTableKeepsNamesPlainAndChatFree)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    symbols_.Load((std::filesystem::path(source) / "data" / "Data" / "Other" / "ProhibitedSymbols.xml").string());
    EXPECT_FALSE(Logged("error"));
    EXPECT_GT(symbols_.SymbolCount(), 0u);
    const Check checks[] = {
        {"Roadster", kName, true},
        {"Road ster", kName, false},
        {"Robert'); --", kName, false},
        {"100%", kName, false},
        {"test1", kAccount, true},
        {"anyone? 100% sure; \"yes\"", kChat, true},
        {"Knights", kGuild, true},
        {"<Knights>", kGuild, false},
    };
    for (const Check& c : checks)
        EXPECT_EQ(symbols_.Validate(c.text, c.use), c.passes) << c.text << " use " << c.use;
}

TEST(DecodeUtf8Lenient, ReadsUtf8AndTakesEveryOtherByteForItself)
{
    EXPECT_EQ(DecodeUtf8Lenient("a\xC3\xA9z"), (std::u32string{U'a', U'\u00E9', U'z'}));
    EXPECT_EQ(DecodeUtf8Lenient("\xE2\x82\xAC"), std::u32string{U'\u20AC'});
    EXPECT_EQ(DecodeUtf8Lenient("\xF0\x9F\x98\x80"), std::u32string{U'\U0001F600'});
    // Invalid sequences: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(DecodeUtf8Lenient("\x80"), std::u32string{U'\u0080'});
    EXPECT_EQ(DecodeUtf8Lenient("\xC3"), std::u32string{U'\u00C3'});
    EXPECT_EQ(DecodeUtf8Lenient("\xC0\xAF"), (std::u32string{U'\u00C0', U'\u00AF'}));
    EXPECT_EQ(DecodeUtf8Lenient("\xED\xA0\x80"), (std::u32string{U'\u00ED', U'\u00A0', U'\u0080'}));
}
