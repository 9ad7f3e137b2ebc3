#include "common/hex_text.h"
#include "common/named_log_file.h"
#include "platform/path.h"
#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"
#include "storage_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A fresh database per test with one table of our own in the main schema.
struct QueryFixture : ::testing::Test
{
    std::unique_ptr<TestDatabase> db;
    CQuery query;

    void SetUp() override
    {
        REQUIRE_DATABASE_SERVER();
        db = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db->Ok()) << db->Error();
        int status = 0;
        db->Psql("CREATE TABLE vyronline.QueryTest (Name varchar(32), Num integer, Serial bigint, Data bytea)",
                 &status);
        ASSERT_EQ(status, 0);
        CQuery::SetServerSettings(db->Settings());
        CQuery::SetDisplayAllQueries(false);
        ASSERT_EQ(query.Connect("VyrOnline", db->User(), ""), 1);
    }
    void TearDown() override { CQuery::SetDisplayAllQueries(true); }

    std::vector<uint8_t> Pattern(size_t n)
    {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
        return v;
    }
};
}

TEST_F(QueryFixture, TextsWithQuotesAreStoredAndReadBackLiterally)
{
    const char* texts[] = {"O'Neil", "'; DROP TABLE QueryTest; --", "a''b", "back\\slash", "%s %d", "Jos\xe9"};
    int n = 0;
    for (const char* text : texts)
        ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name, Num) VALUES ('%s', %d)", text, n++), 1) << text;
    n = 0;
    for (const char* text : texts)
    {
        ASSERT_EQ(query.ExecQuery("SELECT Name FROM QueryTest WHERE Num = %d", n++), 1);
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
        char buffer[64];
        query.GetStr("Name", buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
        query.Close();
        // The text finds its own row as a bound value too.
        ASSERT_EQ(query.ExecQuery("SELECT Num FROM QueryTest WHERE Name = '%s'", text), 1);
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS) << text;
        query.Close();
    }
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.QueryTest"), "6");
}

TEST_F(QueryFixture, ColumnsAreReadByNameAndMissingOrNullGiveTheDefaults)
{
    ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name, Num, Serial) VALUES ('%s', NULL, %I64d)", "Hero",
                              int64_t{9000000000}),
              1);
    ASSERT_EQ(query.ExecQuery("SELECT Name, Num, Serial, NULL AS Empty FROM QueryTest"), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);

    struct Case
    {
        const char* column;
        int asInt;
        const char* asText;
    };
    const Case cases[] = {
        {"Name", 0, "Hero"}, // PostgreSQL calls it "name": found without regard to case
        {"name", 0, "Hero"},
        {"Num", -1, ""},       // NULL
        {"Empty", -1, ""},     // NULL
        {"NoSuchColumn", -1, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(query.GetInt(c.column), c.asInt) << c.column;
        char buffer[16] = "garbage";
        query.GetStr(c.column, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.asText) << c.column;
    }
    EXPECT_EQ(query.FindCol("NoSuchColumn"), -1);
    EXPECT_EQ(query.GetInt64("Serial"), 9000000000);
    // A short buffer gets what fits and its terminator.
    char small[3];
    EXPECT_EQ(query.GetStr("Name", small, sizeof small), 2);
    EXPECT_STREQ(small, "He");
    EXPECT_EQ(query.Fetch(), SQL_NO_DATA);
    query.Close();
}

TEST_F(QueryFixture, ResultColumnsOfProceduresKeepTheirCaseAndNoRowIsNoData)
{
    ASSERT_EQ(query.ExecQuery("YX_GetItemSerial2 '%d'", 3000), 1);
    EXPECT_EQ(query.FindCol("ItemSerial"), 0);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt64("ItemSerial"), 1);
    query.Close();

    ASSERT_EQ(query.ExecQuery("SELECT Name FROM QueryTest WHERE Name = '%s'", "nobody"), 1);
    EXPECT_EQ(query.Fetch(), SQL_NO_DATA);
    query.Close();
}

TEST_F(QueryFixture, StatementsWithoutResultLeaveTheObjectReady)
{
    // An update that touches nothing, then one that does, then a select: no Close in between.
    EXPECT_EQ(query.ExecQuery("UPDATE QueryTest SET Num = 1 WHERE Name = '%s'", "nobody"), 1);
    EXPECT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name) VALUES ('%s')", "a"), 1);
    EXPECT_EQ(query.ColCount(), 0);
    ASSERT_EQ(query.ExecQuery("SELECT count(*) AS n FROM QueryTest"), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("n"), 1);
    // A select left open does not stop the next statement either.
    EXPECT_EQ(query.ExecQuery("DELETE QueryTest"), 1);
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.QueryTest"), "0");
}

TEST_F(QueryFixture, AFailingStatementSetsTheErrorFlagAndReturnsZero)
{
    gServerInfoDisplayer.ClearSqlError();
    LogCapture log;
    EXPECT_EQ(query.ExecQuery("SELECT * FROM NoSuchTable WHERE Name = '%s'", "x"), 0);
    EXPECT_TRUE(gServerInfoDisplayer.SqlError());
    EXPECT_TRUE(log.Has("[SQL Error] Error executing: SELECT * FROM NoSuchTable WHERE Name = 'x'"));
    EXPECT_TRUE(log.Has("SQLSTATE: 42P01"));
    // A refused statement is not sent at all.
    gServerInfoDisplayer.ClearSqlError();
    EXPECT_EQ(query.ExecQuery("SELECT %s FROM QueryTest", "1; DELETE FROM QueryTest"), 0);
    EXPECT_TRUE(gServerInfoDisplayer.SqlError());
    EXPECT_TRUE(log.Has("[CQuery] Statement refused"));
    gServerInfoDisplayer.ClearSqlError();
    // The object stays usable.
    EXPECT_EQ(query.ExecQuery("SELECT 1 AS one"), 1);
}

TEST_F(QueryFixture, BlobsRoundTripInPiecesAndNullReadsZero)
{
    for (size_t size : {size_t{0}, size_t{200}, size_t{10000}, size_t{15000}, size_t{25001}})
    {
        std::vector<uint8_t> blob = Pattern(size);
        ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name) VALUES ('%s')", "blob"), 1);
        ASSERT_EQ(query.WriteBlob("UPDATE QueryTest SET Data=? WHERE Name='%s'", blob.data(), static_cast<int>(size),
                                  "blob"),
                  1);
        std::vector<uint8_t> buffer(30000, 0xEE);
        int got = query.ReadBlob("SELECT Data FROM QueryTest WHERE Name='%s'", buffer.data(),
                                 static_cast<int>(buffer.size()), "blob");
        EXPECT_EQ(got, static_cast<int>(size));
        EXPECT_TRUE(std::equal(blob.begin(), blob.end(), buffer.begin())) << size;
        EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the value";
        std::vector<uint8_t> direct(30000, 0);
        EXPECT_EQ(query.ReadBlobDirect("SELECT Data FROM QueryTest WHERE Name='%s'", direct.data(),
                                       static_cast<int>(direct.size()), "blob"),
                  static_cast<int>(size));
        EXPECT_TRUE(std::equal(blob.begin(), blob.end(), direct.begin())) << size;
        ASSERT_EQ(query.ExecQuery("DELETE FROM QueryTest"), 1);
    }

    ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name) VALUES ('%s')", "null"), 1);
    uint8_t buffer[16];
    EXPECT_EQ(query.ReadBlob("SELECT Data FROM QueryTest WHERE Name='%s'", buffer, 16, "null"), 0);
    EXPECT_EQ(query.ReadBlobDirect("SELECT Data FROM QueryTest WHERE Name='%s'", buffer, 16, "null"), 0);
    // No row, and a value larger than the buffer, are failures.
    EXPECT_EQ(query.ReadBlob("SELECT Data FROM QueryTest WHERE Name='%s'", buffer, 16, "nobody"), -1);
    std::vector<uint8_t> big = Pattern(64);
    ASSERT_EQ(query.WriteFixedBlob("UPDATE QueryTest SET Data=? WHERE Name='%s'", Pattern(200).data(), "null"), 1);
    EXPECT_EQ(query.ReadBlob("SELECT Data FROM QueryTest WHERE Name='%s'", buffer, 16, "null"), -1);
    EXPECT_EQ(db->Psql("SELECT octet_length(Data) FROM vyronline.QueryTest"), "200");
}

TEST_F(QueryFixture, BoundTextAndBinaryValuesFillTheMarksOfTheNextStatement)
{
    query.BindText(1, "Hero");
    const uint8_t bytes[3] = {0, 1, 2};
    query.BindBinary(2, bytes, sizeof bytes);
    ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name, Data, Num) VALUES (?, ?, %d)", 5), 1);
    query.BindText(1, "Hero");
    ASSERT_EQ(query.ExecQuery("SELECT Num FROM QueryTest WHERE Name=?"), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("Num"), 5);
    query.Close();
    EXPECT_EQ(db->Psql("SELECT encode(Data, 'hex') FROM vyronline.QueryTest"), "000102");
}

TEST_F(QueryFixture, EveryByteValueIsStoredAsBoundPreparedOrNot)
{
    // Bytes travel as the server's hex text: each of the 256 values lands as bound, by the prepared statement and
    // by the direct one, and a prepared statement run again with other bytes stores those.
    std::vector<uint8_t> descending(256);
    for (size_t i = 0; i < descending.size(); ++i)
        descending[i] = static_cast<uint8_t>(255 - i);
    for (bool prepared : {false, true})
        for (const std::vector<uint8_t>& bytes : {descending, Pattern(300)})
        {
            query.BindBinary(1, bytes.data(), bytes.size());
            ASSERT_EQ(query.ExecArgs("INSERT INTO QueryTest (Name, Data) VALUES ('bytes', ?)", {}, prepared), 1);
            EXPECT_EQ(db->Psql("SELECT encode(Data, 'hex') FROM vyronline.QueryTest"),
                      ToHex(bytes.data(), bytes.size()))
                << prepared;
            ASSERT_EQ(query.ExecQuery("DELETE FROM QueryTest"), 1);
        }
}

TEST_F(QueryFixture, EachDatabaseNameWorksInItsOwnSchema)
{
    int status = 0;
    db->Psql("CREATE TABLE vyrevent.OnlyHere (n integer); INSERT INTO vyrevent.OnlyHere VALUES (7)", &status);
    ASSERT_EQ(status, 0);
    CQuery events;
    ASSERT_EQ(events.Connect("VyrEvent", db->User(), ""), 1);
    ASSERT_EQ(events.ExecQuery("SELECT n FROM OnlyHere"), 1);
    ASSERT_EQ(events.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(events.GetInt("n"), 7);
    events.Close();
    // The main schema does not see it, but may name it across databases.
    LogCapture log;
    EXPECT_EQ(query.ExecQuery("SELECT n FROM OnlyHere"), 0);
    ASSERT_EQ(query.ExecQuery("SELECT n FROM [VyrEvent].[dbo].OnlyHere"), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("n"), 7);
    gServerInfoDisplayer.ClearSqlError();
}

TEST_F(QueryFixture, AWrongLoginFailsAtOnceWithItsDiagnosis)
{
    LogCapture log;
    CQuery other;
    EXPECT_EQ(other.Connect("VyrOnline", "no_such_role", "x"), 0);
    EXPECT_TRUE(log.Has("SQLSTATE: "));
    // Its statements fail without waiting for a link that will not come.
    EXPECT_EQ(other.ExecQuery("SELECT 1"), 0);
    gServerInfoDisplayer.ClearSqlError();
}

TEST_F(QueryFixture, EveryByteOfTheGamesCodePageIsStoredAsItsCharacterAndComesBack)
{
    // The five bytes without a character in code page 1252 among the others.
    const std::string named = "\x81\x8D\x8F\x90\x9D\x80\xE9";
    ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name, Num) VALUES ('%s', %d)", named, 0), 1);
    EXPECT_EQ(db->Psql("SELECT encode(convert_to(Name, 'UTF8'), 'hex') FROM vyronline.QueryTest WHERE Num = 0"),
              "c281c28dc28fc290c29de282acc3a9");
    std::vector<std::string> texts = {named};
    for (int from = 0x20; from < 0x100; from += 28)
    {
        std::string chunk;
        for (int b = from; b < std::min(from + 28, 0x100); ++b)
            chunk.push_back(static_cast<char>(b));
        texts.push_back(chunk);
        ASSERT_EQ(query.ExecQuery("INSERT INTO QueryTest (Name, Num) VALUES ('%s', %d)", chunk,
                                  static_cast<int>(texts.size() - 1)),
                  1);
    }
    for (size_t n = 0; n < texts.size(); ++n)
    {
        ASSERT_EQ(query.ExecQuery("SELECT Name FROM QueryTest WHERE Name = '%s'", texts[n]), 1);
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS) << n;
        char buffer[64];
        query.GetStr("Name", buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), texts[n]) << n;
        query.Close();
    }
}

TEST_F(QueryFixture, APreparedStatementIsPreparedOnceAndServesEveryValue)
{
    struct Case
    {
        const char* name;
        int num;
        int64_t serial;
    };
    // The numbers travel as decimal texts written by the storage server: the extremes of each width, and texts
    // of every length one after another on the same marks.
    const Case cases[] = {{"Aldric", 1, 9000000000LL},
                          {"O'Neil", -7, -1},
                          {"Brenna", 2147483647, 0},
                          {"Cedric", -2147483647 - 1, INT64_MIN},
                          {"Dara", 0, INT64_MAX},
                          {"Edwin", 42, -9000000000LL}};
    for (const Case& c : cases)
        ASSERT_EQ(query.ExecPrepared("INSERT INTO QueryTest (Name, Num, Serial) VALUES ('%s', %d, %I64d)", c.name,
                                     c.num, c.serial),
                  1);
    EXPECT_EQ(query.PreparedCount(), 1);
    EXPECT_EQ(db->Psql("SELECT string_agg(Name || ':' || Num || ':' || Serial, ',' ORDER BY Num, Serial) FROM "
                       "vyronline.QueryTest"),
              "Cedric:-2147483648:-9223372036854775808,O'Neil:-7:-1,Dara:0:9223372036854775807,"
              "Aldric:1:9000000000,Edwin:42:-9000000000,Brenna:2147483647:0");
    // An unsigned 32-bit value goes in whole.
    ASSERT_EQ(query.ExecPrepared("UPDATE QueryTest SET Serial=%u WHERE Name='%s'", 4294967295u, "Dara"), 1);
    EXPECT_EQ(db->Psql("SELECT Serial FROM vyronline.QueryTest WHERE Name='Dara'"), "4294967295");
    // A prepared query run again without Close starts its rows afresh, and so does one closed before.
    for (int run = 0; run < 3; ++run)
    {
        ASSERT_EQ(query.ExecPrepared("SELECT Name FROM QueryTest WHERE Num >= %d ORDER BY Num", 1), 1) << run;
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS) << run;
        char name[32];
        query.GetStr("Name", name, sizeof name);
        EXPECT_STREQ(name, "Aldric") << run;
        if (run == 1)
            query.Close();
    }
    query.Close();
    ASSERT_EQ(query.ExecPrepared("SELECT Num FROM QueryTest WHERE Serial = %I64d", int64_t{9000000000LL}), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("Num"), 1);
    query.Close();
    EXPECT_EQ(query.PreparedCount(), 4);
    // A failing prepared statement leaves the object ready for the next one.
    EXPECT_EQ(query.ExecPrepared("INSERT INTO QueryTest (Num) VALUES (%d, %d)", 1, 2), 0);
    EXPECT_EQ(query.ExecQuery("SELECT count(*) AS n FROM QueryTest"), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("n"), 6);
    query.Close();
    gServerInfoDisplayer.ClearSqlError();
}

TEST_F(QueryFixture, TheBufferedSqlLogGetsEveryStatementInOrder)
{
    // Lines wait in the buffer (a period far longer than the test) until the flush; then every statement is
    // there in the order it ran, as it would stand in a log written line by line.
    TempDir dir;
    const std::string folder = dir.File("SQL_LOG");
    platform::CreateDirectory(folder);
    CNamedLogFile sqlLog("SQL", folder, "Kestrin", CNamedLogFile::kDefaultSizeLimit, 600000);
    CQuery::SetSqlLog(&sqlLog);
    const std::vector<uint8_t> blob = Pattern(300);
    for (int n = 1; n <= 3; ++n)
        ASSERT_EQ(query.ExecPrepared("INSERT INTO QueryTest (Name, Num) VALUES ('%s', %d)", n == 2 ? "O'Neil" : "Aldric",
                                     n),
                  1);
    ASSERT_EQ(query.WriteBlob("UPDATE QueryTest SET Data=? WHERE Num=%d", blob.data(), 300, 2), 1);
    ASSERT_EQ(query.ExecQuery("SELECT Num FROM QueryTest WHERE Name='%s'", "tab\there"), 1);
    query.Close();
    EXPECT_EQ(query.ExecQuery("SELECT nothing FROM QueryTest"), 0);
    std::string before;
    platform::ReadFile(sqlLog.Path(), before);
    EXPECT_EQ(before, "");
    sqlLog.Flush();
    CQuery::SetSqlLog(nullptr);
    gServerInfoDisplayer.ClearSqlError();

    std::string text;
    ASSERT_TRUE(platform::ReadFile(sqlLog.Path(), text));
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();)
    {
        const size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(text.substr(at + 11, end - at - 11)); // after "[hh:mm:ss] "
        at = end + 1;
    }
    const std::vector<std::string> expected = {
        "INSERT INTO QueryTest (Name, Num) VALUES ('Aldric', 1)",
        "INSERT INTO QueryTest (Name, Num) VALUES ('O''Neil', 2)",
        "INSERT INTO QueryTest (Name, Num) VALUES ('Aldric', 3)",
        "UPDATE QueryTest SET Data=? WHERE Num=2",
        "SELECT Num FROM QueryTest WHERE Name='tab\\x09here'", // control bytes escaped, as before
        "SELECT nothing FROM QueryTest",
        "[SQL Error] Error executing: SELECT nothing FROM QueryTest",
    };
    ASSERT_GE(lines.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[expected.size()].rfind("SQLSTATE: ", 0), 0u) << lines[expected.size()];
    EXPECT_EQ(db->Psql("SELECT length(Data) FROM vyronline.QueryTest WHERE Num = 2"), "300");
}
