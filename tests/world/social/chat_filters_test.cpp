// The prohibited words: exact byte substrings in file order, a reload that replaces the list, and an entry
// without a word that is left out rather than refusing every text.
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "world/base/settings/chat_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ProhibitedWordsTest : public ::testing::Test
{
protected:
    void Load(const std::string& entries)
    {
        words_.LoadProhibitedWords(dir_.Write("ProhibitedWords.xml", "<ProhibitedWords>" + entries + "</ProhibitedWords>"));
    }
    bool Logged(const std::string& part) const { return log_.Contains(part); }

    TempDir dir_;
    CAntiSwear words_;
    LogCapture log_;
};

TEST_F(ProhibitedWordsTest, WordsAreFoundAsExactPartsOfTheText)
{
    Load(R"(<Restrict Word="darn" /><Restrict Word="x y" /><Other Word="blast" />)");
    EXPECT_TRUE(Logged("Loaded 3 prohibited words"));
    const struct
    {
        const char* text;
        bool found;
    } cases[] = {
        {"darn", true},   {"what a darnit day", true}, {"Darn", false}, {"d arn", false},
        {"ax yb", true},  {"blasted", true},           {"", false},     {"clean words", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words_.HasProhibitedWord(c.text), c.found) << c.text;
}

TEST_F(ProhibitedWordsTest, AnEntryWithoutAWordDoesNotRefuseEveryText)
{
    Load(R"(<Restrict Word="darn" /><Restrict /><Restrict Word="" />)");
    EXPECT_EQ(words_.WordCount(), 1u);
    EXPECT_FALSE(words_.HasProhibitedWord("hello"));
    EXPECT_TRUE(words_.HasProhibitedWord("darn"));
}

TEST_F(ProhibitedWordsTest, AReloadReplacesTheListAndABrokenFileEmptiesIt)
{
    Load(R"(<Restrict Word="darn" /><Restrict Word="blast" />)");
    Load(R"(<Restrict Word="blast" />)");
    EXPECT_FALSE(words_.HasProhibitedWord("darn"));
    EXPECT_TRUE(words_.HasProhibitedWord("blast"));
    words_.LoadProhibitedWords(dir_.Write("broken.xml", "<ProhibitedWords><Restrict"));
    EXPECT_EQ(words_.WordCount(), 0u);
    EXPECT_TRUE(Logged("file load failed"));
}
} // namespace
