#include "storage/core/sql_statement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace
{
template <class... Args>
SqlStatement Format(const char* format, const Args&... args)
{
    std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
    return FormatSqlStatement(format, list);
}

std::vector<std::string> ParamTexts(const SqlStatement& st)
{
    std::vector<std::string> out;
    for (const SqlParam& p : st.params)
        out.push_back(p.bytes);
    return out;
}
}

TEST(SqlStatement, QuotedTextsBecomeBoundParametersAndNumbersStayInTheText)
{
    struct Case
    {
        SqlStatement st;
        std::string sql;
        std::vector<std::string> params;
        std::string display;
    };
    const Case cases[] = {
        {Format("SELECT * FROM MEMB_INFO WHERE memb___id='%s'", "O'Neil"), "SELECT * FROM MEMB_INFO WHERE memb___id=?",
         {"O'Neil"}, "SELECT * FROM MEMB_INFO WHERE memb___id='O''Neil'"},
        {Format("EXEC YX_CONNECT_MEMB '%s','%s','%s'", "acc", "Srv 1", "1.2.3.4"), "EXEC YX_CONNECT_MEMB ?,?,?",
         {"acc", "Srv 1", "1.2.3.4"}, "EXEC YX_CONNECT_MEMB 'acc','Srv 1','1.2.3.4'"},
        // A quoted number is no outside text: it stays a literal.
        {Format("YX_GetItemSerial2 '%d'", 3000), "YX_GetItemSerial2 '3000'", {}, "YX_GetItemSerial2 '3000'"},
        {Format("EXEC YX_CS_ModifyCastleSchedule %d, '%d-%d-%d 00:00:00'", 3, 2024, 5, 1),
         "EXEC YX_CS_ModifyCastleSchedule 3, '2024-5-1 00:00:00'",
         {},
         "EXEC YX_CS_ModifyCastleSchedule 3, '2024-5-1 00:00:00'"},
        // A literal mixing text and numbers is bound whole.
        {Format("SELECT 1 WHERE x LIKE '%%%s%d%%'", "ab", 7), "SELECT 1 WHERE x LIKE ?", {"%ab7%"},
         "SELECT 1 WHERE x LIKE '%ab7%'"},
        // Unquoted %s carries a column name from the settings.
        {Format("UPDATE Character SET %s = %d WHERE Name = '%s'", "RESETS", 4, "Hero"),
         "UPDATE Character SET RESETS = 4 WHERE Name = ?",
         {"Hero"},
         "UPDATE Character SET RESETS = 4 WHERE Name = 'Hero'"},
        {Format("SELECT '%s'", ""), "SELECT ?", {""}, "SELECT ''"},
        {Format("SELECT 'it''s %s'", "x"), "SELECT ?", {"it's x"}, "SELECT 'it''s x'"},
        {Format("SELECT 'it''s'"), "SELECT 'it''s'", {}, "SELECT 'it''s'"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.st.ok) << c.sql << ": " << c.st.error;
        EXPECT_EQ(c.st.sql, c.sql);
        EXPECT_EQ(ParamTexts(c.st), c.params) << c.sql;
        EXPECT_EQ(c.st.display, c.display);
    }
}

TEST(SqlStatement, NumbersAreCutToTheWidthTheFormatNames)
{
    struct Case
    {
        SqlStatement st;
        std::string sql;
    };
    const Case cases[] = {
        {Format("%d", uint32_t{0xFFFFFFFF}), "-1"},
        {Format("%u", -1), "4294967295"},
        {Format("%I64d", int64_t{-9000000000}), "-9000000000"},
        {Format("%I64d", uint64_t{18000000000000000000u}), "-446744073709551616"},
        {Format("%lld %llu", int64_t{5}, uint64_t{6}), "5 6"},
        {Format("%hd", 70000), "4464"},
        {Format("%d", static_cast<int8_t>(-3)), "-3"},
        {Format("%d", uint8_t{200}), "200"},
        {Format("%x %X", 255, 255), "ff FF"},
        {Format("%05d", 42), "00042"},
        {Format("%%d", 1), "%d"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.st.ok) << c.sql << ": " << c.st.error;
        EXPECT_EQ(c.st.sql, c.sql);
    }
}

TEST(SqlStatement, PlainNumbersReadAsTheCLibraryPrintsThem)
{
    // %d, %u and %f are written without the C library; the text must be the one printf gives.
    const double reals[] = {0.0, -0.0, 1.0, 0.5, 2.5e-7, 3.5e-7, 1e-7, 123456.0000005, 0.1, 1.0 / 3, -2.675,
                            4000000000.0, 1e20, 9.999999e15, 1.7976931348623157e308, 5e-324, -1e-300};
    for (double v : reals)
    {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", v);
        EXPECT_EQ(Format("%f", v).display, expected) << v;
    }
    const int64_t integers[] = {0, 1, -1, 9, 10, -10, 2147483647, -2147483647 - 1, INT64_MAX, INT64_MIN,
                                4294967295LL, 1234567890123LL};
    for (int64_t v : integers)
    {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d %u %lld %llu %hd", static_cast<int>(v), static_cast<unsigned>(v),
                      static_cast<long long>(v), static_cast<unsigned long long>(v), static_cast<short>(v));
        EXPECT_EQ(Format("%d %u %I64d %I64u %hd", v, v, v, v, v).sql, expected) << v;
    }
    // With flags: the C library's own text.
    EXPECT_EQ(Format("%+d %3u", 5, 7u).sql, "+5   7");
    EXPECT_EQ(Format("%.2f", 2).display, "2.00");
}

TEST(SqlStatement, AFloatingPointValueIsBoundAndMustBeFinite)
{
    // From a frame: the coin amount of the cash-shop coin add.
    SqlStatement st = Format("EXEC YX_IBS_AddCoin '%s', %d, %f", "acc1", 1, 12.5f);
    ASSERT_TRUE(st.ok) << st.error;
    EXPECT_EQ(st.sql, "EXEC YX_IBS_AddCoin ?, 1, ?");
    ASSERT_EQ(st.params.size(), 2u);
    EXPECT_EQ(st.params[1].number, SqlParam::Number::Real);
    EXPECT_EQ(st.params[1].real, 12.5);
    EXPECT_EQ(st.display, "EXEC YX_IBS_AddCoin 'acc1', 1, 12.500000");
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    {
        SqlStatement refused = Format("EXEC YX_IBS_AddCoin '%s', %d, %f", "acc1", 1, v);
        EXPECT_FALSE(refused.ok) << v;
        EXPECT_EQ(refused.error, "argument 3: a floating-point value that is not finite") << v;
        EXPECT_TRUE(refused.params.empty());
    }
}

TEST(SqlStatement, FixedNameFieldsAreReadUpToTheirEnd)
{
    char account[10] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}; // no terminator
    char name[11] = "Hero";
    SqlStatement st = Format("SELECT '%s', '%s', '%.3s'", account, name, name);
    ASSERT_TRUE(st.ok) << st.error;
    EXPECT_EQ(ParamTexts(st), (std::vector<std::string>{"abcdefghij", "Hero", "Her"}));
    const char* none = nullptr;
    EXPECT_EQ(ParamTexts(Format("SELECT '%s'", none)), std::vector<std::string>{"(null)"});
}

TEST(SqlStatement, RefusesWhatCouldChangeTheStatement)
{
    struct Case
    {
        SqlStatement st;
        const char* why;
    };
    const Case cases[] = {
        {Format("UPDATE Character SET %s = 1", "x=1; DROP TABLE Character; --"), "an unquoted text that is no name"},
        {Format("SELECT * FROM t WHERE a = %s", "1 OR 1=1"), "an unquoted text that is no name"},
        {Format("SELECT '%s", "x"), "an unterminated quote"},
        {Format("SELECT %d, %d", 1), "too few arguments"},
        {Format("SELECT %d", "text"), "a text for a number"},
        {Format("SELECT '%s'", 5), "a number for a text"},
        {Format("SELECT %*d", 3, 4), "a star width"},
        {Format("SELECT %n", 1), "%n"},
        {Format("UPDATE t SET b=? WHERE a=1"), "a mark without a bound value"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.st.ok) << c.why;
        EXPECT_FALSE(c.st.error.empty()) << c.why;
        EXPECT_TRUE(c.st.params.empty()) << c.why;
    }
}

TEST(SqlStatement, ExplicitMarksTakeTheBoundValuesInTextOrder)
{
    SqlParam blob{true, std::string("\x00\x01\x02", 3)};
    std::array<SqlArg, 1> args{MakeSqlArg("Hero")};
    SqlStatement st = FormatSqlStatement("INSERT INTO HelperData (Name,Data) VALUES ('%s',?)", args,
                                         std::span<SqlParam>(&blob, 1));
    ASSERT_TRUE(st.ok) << st.error;
    EXPECT_EQ(st.sql, "INSERT INTO HelperData (Name,Data) VALUES (?,?)");
    ASSERT_EQ(st.params.size(), 2u);
    EXPECT_FALSE(st.params[0].binary);
    EXPECT_EQ(st.params[0].bytes, "Hero");
    EXPECT_TRUE(st.params[1].binary);
    EXPECT_EQ(st.params[1].bytes.size(), 3u);

    // A '?' inside a quoted text is text, not a mark.
    SqlStatement text = Format("SELECT 'what?'");
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.sql, "SELECT 'what?'");
}

TEST(SqlStatement, APreparedStatementBindsItsNumbersWithTheirWidthAndKeepsOneText)
{
    using N = SqlParam::Number;
    struct Case
    {
        int32_t level;
        uint32_t life;
        int64_t experience;
    };
    const Case cases[] = {{12, 850, 98765432101}, {-1, 4000000000u, -5}};
    std::string firstSql;
    for (const Case& c : cases)
    {
        std::array<SqlArg, 7> args{MakeSqlArg("RESETS"), MakeSqlArg(c.level), MakeSqlArg(static_cast<double>(c.life)),
                                   MakeSqlArg(c.experience), MakeSqlArg(c.life), MakeSqlArg(7),
                                   MakeSqlArg("O'Neil")};
        SqlStatement st = FormatSqlStatement(
            "UPDATE Character SET %s=%d, Life=%f, Experience=%I64d, Money=%u, MapNumber='%d' WHERE Name='%s'", args, {},
            true);
        ASSERT_TRUE(st.ok) << st.error;
        // Names of the settings stay in the text, quoted numbers stay literals, the rest is bound.
        EXPECT_EQ(st.sql, "UPDATE Character SET RESETS=?, Life=?, Experience=?, Money=?, MapNumber='7' WHERE Name=?");
        ASSERT_EQ(st.params.size(), 5u);
        EXPECT_EQ(st.params[0].number, N::Integer);
        EXPECT_EQ(st.params[0].integer, c.level);
        EXPECT_EQ(st.params[1].number, N::Real);
        EXPECT_EQ(st.params[1].real, static_cast<double>(c.life));
        EXPECT_EQ(st.params[2].number, N::BigInt);
        EXPECT_EQ(st.params[2].integer, c.experience);
        EXPECT_EQ(st.params[3].number, N::BigInt) << "an unsigned 32-bit value does not fit a 32-bit column";
        EXPECT_EQ(st.params[3].integer, static_cast<int64_t>(c.life));
        EXPECT_EQ(st.params[4].number, N::None);
        EXPECT_EQ(st.params[4].bytes, "O'Neil");
        if (firstSql.empty())
            firstSql = st.sql;
        EXPECT_EQ(st.sql, firstSql);
    }
}
