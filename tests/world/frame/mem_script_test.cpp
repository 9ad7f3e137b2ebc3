#include "world/base/mem_script.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Token
{
    MemScriptToken kind;
    std::string text;
    float number;
};

std::vector<Token> Tokens(const std::string& data, size_t limit = 50)
{
    CMemScript script;
    script.LoadBuffer(data, "test.txt");
    std::vector<Token> out;
    for (size_t i = 0; i < limit; ++i)
    {
        const MemScriptToken kind = script.NextToken();
        out.push_back({kind, script.GetString(), script.GetNumber()});
        if (kind == TOKEN_END)
            break;
    }
    return out;
}

std::string Kinds(const std::vector<Token>& tokens)
{
    std::string out;
    for (const Token& t : tokens)
        out += "NSEO"[t.kind];
    return out;
}
}

TEST(MemScript, TokenSequences)
{
    struct Case
    {
        const char* data;
        const char* kinds;    // N number, S string or name, E end, O other
        const char* lastText; // text of the token before the end
    };
    const Case cases[] = {
        {"12 -3.5 name_1.x \"a b\"", "NNSSE", "a b"},
        {"1 // comment\n2", "NNE", "2"},
        {"end // no line feed at the end", "SE", "end"},
        {"abc/def", "SSE", "def"},
        {"12//abc", "NSE", "abc"}, // the slash ending the number is consumed
        {"\"open string", "SE", "open string"},
        {"word", "SE", "word"},
        {"1, 2", "NNE", "2"}, // the comma ending the number is consumed
        {"{ 1 }", "ONOE", ""},
        {"a\xff b", "SE", "a"}, // 0xFF ends the data
        {"\"in\xffside\" more", "SE", "in"},
        {"7\xff" "8", "NE", "7"},
        {"\x81 x", "OSE", "x"},
        {"", "E", ""},
    };
    for (const Case& c : cases)
    {
        const auto tokens = Tokens(c.data);
        EXPECT_EQ(Kinds(tokens), c.kinds) << c.data;
        if (tokens.size() >= 2)
        {
            EXPECT_EQ(tokens[tokens.size() - 2].text, c.lastText) << c.data;
        }
    }
}

TEST(MemScript, Numbers)
{
    struct Case
    {
        const char* data;
        float number;
    };
    const Case cases[] = {{"*", -1.0f},  {"-*", 0.0f}, {"42", 42.0f},
                          {"-7", -7.0f}, {".5", 0.5f}, {"16777217", 16777216.0f}};
    for (const Case& c : cases)
    {
        const auto tokens = Tokens(c.data);
        ASSERT_EQ(tokens[0].kind, TOKEN_NUMBER) << c.data;
        EXPECT_EQ(tokens[0].number, c.number) << c.data;
    }
}

TEST(MemScript, EndAfterEndStaysEnd)
{
    CMemScript script;
    script.LoadBuffer("x", "test.txt");
    EXPECT_EQ(script.NextToken(), TOKEN_STRING);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(script.NextToken(), TOKEN_END);
}

TEST(MemScript, LongTokensAreCutTo255Characters)
{
    const std::string name(300, 'q');
    const std::string quoted = "\"" + std::string(400, 'z') + "\"";
    const auto tokens = Tokens(name + " " + quoted + " " + std::string(300, '9') + " next");
    ASSERT_EQ(Kinds(tokens), "SSNSE");
    EXPECT_EQ(tokens[0].text, std::string(255, 'q'));
    EXPECT_EQ(tokens[1].text, std::string(255, 'z'));
    EXPECT_EQ(tokens[2].text.size(), 255u);
    EXPECT_EQ(tokens[3].text, "next");
}

TEST(MemScript, LoadFileAndItsErrors)
{
    TempDir dir;
    CMemScript missing;
    const std::string absent = dir.File("absent.txt");
    EXPECT_FALSE(missing.LoadFile(absent));
    EXPECT_EQ(std::string(missing.GetError()), "[" + absent + "] Could not open file");

    CMemScript script;
    ASSERT_TRUE(script.LoadFile(dir.Write("ItemStack.txt", "0 1 \"Apple\"\nend\n")));
    EXPECT_EQ(script.NextToken(), TOKEN_NUMBER);
    EXPECT_EQ(script.NextToken(), TOKEN_NUMBER);
    EXPECT_EQ(script.GetNumber(), 1.0f);
    EXPECT_EQ(script.NextToken(), TOKEN_STRING);
    EXPECT_STREQ(script.GetString(), "Apple");
    EXPECT_EQ(script.NextToken(), TOKEN_STRING);
    EXPECT_STREQ(script.GetString(), "end");
    EXPECT_EQ(script.NextToken(), TOKEN_END);

    CMemScript empty;
    EXPECT_TRUE(empty.LoadFile(dir.Write("empty.txt", "")));
    EXPECT_EQ(empty.NextToken(), TOKEN_END);
}
