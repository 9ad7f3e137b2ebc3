// The schema of storage/sql/ on databases of the tests: applied again over an older database it
// widens what the messages need and keeps the rows; the stores take every value a message can carry.
#include "ks_storage_fixture.h"

namespace
{
struct Schema : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_GIFT_COUNT, KS_CONN_CLASS_CHANGE, KS_CONN_SNS, KS_CONN_OPTION_DATA, KS_CONN_HELPER_DATA});
    }
    std::string Type(const std::string& table, const std::string& column)
    {
        return Sql("SELECT data_type || coalesce('(' || character_maximum_length || ')', '') FROM "
                   "information_schema.columns WHERE table_schema = 'vyronline' AND table_name = '" +
                   table + "' AND column_name = '" + column + "'");
    }
};

struct Widened
{
    const char* table;
    const char* column;
    const char* before;
    const char* after;
};
const Widened kWidened[] = {
    {"character", "mapnumber", "smallint", "integer"},
    {"optiondata", "name", "varchar(10)", "character varying(11)"},
    {"helperdata", "name", "varchar(10)", "character varying(11)"},
    {"snsdata", "name", "varchar(10)", "character varying(11)"},
    {"giftsystem", "accountid", "varchar(10)", "character varying(11)"},
    {"changeclass", "name", "varchar(10)", "character varying(11)"},
};
}

TEST_F(Schema, AppliedTwiceOverAnOlderDatabaseItWidensTheColumnsAndKeepsTheRows)
{
    // The database as it was before: the narrow columns, with rows in them.
    for (const Widened& w : kWidened)
        Sql(std::string("ALTER TABLE vyronline.") + w.table + " ALTER COLUMN " + w.column + " TYPE " + w.before);
    Sql("UPDATE vyronline.Character SET MapNumber = 7 WHERE Name = 'Aldric'");
    Sql("INSERT INTO vyronline.OptionData (Name, GameOption) VALUES ('Aldric', 5)");
    for (int pass = 0; pass < 2; ++pass)
    {
        std::string out;
        ASSERT_EQ(db->ApplySchema(&out), 0) << "pass " << pass << ": " << out;
        for (const Widened& w : kWidened)
            EXPECT_EQ(Type(w.table, w.column), w.after) << w.table << "." << w.column;
    }
    EXPECT_EQ(Sql("SELECT MapNumber FROM vyronline.Character WHERE Name = 'Aldric'"), "7");
    EXPECT_EQ(Sql("SELECT GameOption FROM vyronline.OptionData WHERE Name = 'Aldric'"), "5");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character"), "3");
}

TEST_F(Schema, ElevenByteNamesOfTheirMessagesAreStored)
{
    const std::string name = "Elevenchars"; // fills the 11-byte field, no terminator
    Bytes option = C1Frame(0x60, 56);
    PutText(option, 3, name);
    Dispatch(option);
    Bytes helper = C2Frame(0x1F, 544);
    PutText(helper, 19, name);
    Dispatch(helper);
    Bytes sns = C2Frame(0xDF, 284);
    PutText(sns, 17, name);
    Dispatch(sns);
    for (uint8_t sub : {uint8_t{0x00}, uint8_t{0x02}})
    {
        Bytes count = C1Frame(0x0F, 18);
        count[3] = sub;
        PutText(count, 6, name);
        EXPECT_EQ(Ask(count, 0x0F)[6], 1) << int{sub};
    }
    for (const char* table : {"OptionData", "HelperData", "SNSData", "ChangeClass"})
        EXPECT_EQ(Sql(std::string("SELECT count(*) FROM vyronline.") + table + " WHERE Name = '" + name + "'"), "1")
            << table;
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GiftSystem WHERE AccountID = '" + name + "'"), "1");
    EXPECT_FALSE(log.Has("[SQL Error]"));
}

TEST_F(Schema, AVipDayCountBeyondTheCalendarEndsAtItsLastDay)
{
    struct Case
    {
        const char* days;
        const char* expiry;
    };
    const Case cases[] = {
        {"2147483647", "9999-12-31 23:59:59"},
        {"2147483647", "9999-12-31 23:59:59"}, // more on top stays at the end
        {"-2147483647", "1900-01-01 00:00:00"},
    };
    for (const Case& c : cases)
    {
        int status = 0;
        db->Psql(std::string("SELECT vyronline.Zolt_VipAdd('test1', ") + c.days + ", 1)", &status);
        EXPECT_EQ(status, 0) << c.days;
        EXPECT_EQ(Sql("SELECT to_char(ExpireDate, 'YYYY-MM-DD HH24:MI:SS') FROM vyronline.Zolt_VipAccount WHERE "
                      "AccountID = 'test1'"),
                  c.expiry)
            << c.days;
    }
    // An ordinary purchase still adds its days.
    Sql("DELETE FROM vyronline.Zolt_VipAccount");
    Sql("SELECT vyronline.Zolt_VipAdd('test1', 30, 1)");
    EXPECT_EQ(Sql("SELECT ExpireDate::date - CURRENT_DATE FROM vyronline.Zolt_VipAccount WHERE AccountID = 'test1'"),
              "30");
}
