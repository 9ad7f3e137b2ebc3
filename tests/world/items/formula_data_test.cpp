#include "world/data/items/formula_data.h"

#include "common/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
bool RingHas(const std::string& text)
{
    for (const RingLine& line : gLog.PaintRing())
    {
        if (std::string(line.text).find(text) != std::string::npos)
            return true;
    }
    return false;
}

struct EvalCase
{
    const char* formula;
    double expected;
};

TEST(FormulaEvaluator, PrecedenceAssociativityAndItsOddities)
{
    static const EvalCase kCases[] = {
        {"(1+2)*3", 9.0},
        {"1+2*3", 7.0},
        {"2^3^2", 64.0},   // left-associative power
        {"2*3^2", 18.0},
        {"10-4-3", 3.0},
        {"12/4/3", 1.0},
        {"10/0", 0.0},     // division by zero gives 0
        {"7/(2-2)+1", 1.0},
        {"-5", -6.0},      // no unary minus: the missing operand reads -1
        {"4-", -5.0},
        {"", 0.0},         // empty stack
        {"  ", 0.0},
        {"1.5*2", 3.0},
        {"abc 3 + 4", 7.0}, // letters are skipped
        {"(1+2", 3.0},
        {"1+2)*3", 9.0},    // a ")" without "(" stops popping at the empty stack
        {"2*(3+4)^2", 98.0},
    };
    for (const EvalCase& c : kCases)
        EXPECT_DOUBLE_EQ(c.expected, gFormulaData.Evaluate(c.formula)) << c.formula;
}

TEST(FormulaEvaluator, PlaceholdersAreFilledByOurOwnCode)
{
    EXPECT_DOUBLE_EQ(50 / 20.0 + 3, gFormulaData.Evaluate("%d/20+3", 50));
    EXPECT_DOUBLE_EQ(30.0, gFormulaData.Evaluate("%d*%d", 5, 6));
    EXPECT_EQ("5+0", FormulaSubstitute("%d+%d", {5}));           // a %d without an integer reads 0
    EXPECT_EQ("%s%n%x+7", FormulaSubstitute("%s%n%x+%d", {7}));  // nothing but %d is touched
    EXPECT_EQ("%%9", FormulaSubstitute("%%%d", {9}));
    EXPECT_DOUBLE_EQ(8.0, gFormulaData.Evaluate("%s%n%d+1", 7)); // and no format is ever run
    EXPECT_EQ(1023u, FormulaSubstitute(std::string(2000, '1'), {}).size());
}

TEST(FormulaEvaluator, PostfixOfTheConversion)
{
    EXPECT_EQ("1 2 3 *+", FormulaToPostfix("1+2*3"));
    EXPECT_EQ("2 3 ^2 ^", FormulaToPostfix("2^3^2"));
    EXPECT_EQ("1 2 +(", FormulaToPostfix("(1+2"));
    EXPECT_EQ(255u, FormulaToPostfix(std::string(400, '7') + "+1").size());
}

TEST(FormulaEvaluator, UnbalancedTextIsEvaluatedAndLogged)
{
    EXPECT_DOUBLE_EQ(3.0, gFormulaData.Evaluate("(1+%d", 2));
    EXPECT_TRUE(RingHas("[MasterySet] Formula - (1+2"));
}

TEST(FormulaData, LoadKeepsFileOrderThirtyPerSectionAndFiftyNineCharacters)
{
    TempDir dir;
    std::string xml = "<FormulaData><SetOption>";
    for (int i = 0; i < 32; ++i)
        xml += "<Formula ID=\"" + std::to_string(100 + i) + "\" Data=\"" + std::to_string(i) + "\"/>";
    xml += "</SetOption><ExcellentOption><Formula ID=\"7\" Data=\"" + std::string(70, '1') +
           "\"/></ExcellentOption><Exp><Formula Data=\"%d*2\"/></Exp></FormulaData>";
    CFormulaData data;
    data.LoadData(dir.Write("Character/FormulaData.xml", xml));
    EXPECT_EQ(100, data.SetOption[0].ID);
    EXPECT_STREQ("29", data.SetOption[29].Data);
    EXPECT_EQ(129, data.SetOption[29].ID);
    EXPECT_EQ(7, data.ExcellentOption[0].ID);
    EXPECT_EQ(std::string(59, '1'), data.ExcellentOption[0].Data);
    EXPECT_EQ(0, data.Exp[0].ID);
    EXPECT_DOUBLE_EQ(8.0, data.Evaluate(data.Exp[0].Data, 4));

    data.LoadData(dir.Write("bad.xml", "<FormulaData><Exp>"));
    EXPECT_STREQ("", data.SetOption[0].Data); // a broken file empties every formula
    EXPECT_DOUBLE_EQ(0.0, data.Evaluate(data.Exp[0].Data, 4));
}

TEST(FormulaData, SampleFileLoads)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    CFormulaData data;
    data.LoadData(std::string(source) + "/data/Data/Character/FormulaData.xml");
    for (int i = 0; i < 12; ++i)
        EXPECT_GT(data.Evaluate(data.SetOption[i].Data, 100, 4100), 0.0) << i;
    EXPECT_STRNE("", data.ExcellentOption[0].Data);
}
}
