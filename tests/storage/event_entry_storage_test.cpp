// Today's event entries, the best evolving-monster score (kept only as it grows) and lucky coins
// (saturating at the top, never below zero); the battlefield's storage server keeps none of the first two.
#include "ks_storage_fixture.h"

namespace
{
struct EventEntryStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_EVENT_CHIPS, KS_CONN_EVO_MONSTER, KS_CONN_LUCKY_COIN});
    }

    static Bytes Character(uint8_t head, uint8_t sub)
    {
        Bytes f = C1Frame(head, 19);
        f[3] = sub;
        PutLe<int32_t>(f, 4, 66);
        PutText(f, 8, "Tess");
        return f;
    }
    void SaveScore(int32_t score, int32_t damage)
    {
        Bytes f = C1Frame(0x3E, 28);
        f[3] = 0x01;
        PutText(f, 8, "Tess");
        PutLe<int32_t>(f, 20, score);
        PutLe<int32_t>(f, 24, damage);
        Dispatch(f);
    }
    static Bytes Coins(uint8_t sub, int size, bool c2 = false)
    {
        Bytes f = c2 ? C2Frame(0x1A, size) : C1Frame(0x1A, size);
        PutLe<uint16_t>(f, 4, 0x0102);
        // The fields stand where the C1 form has them: in a C2 frame the sub code is the index's low byte.
        f[c2 ? 4 : 3] = sub;
        PutText(f, 6, "acc1");
        return f;
    }
    void Change(uint8_t sub, uint32_t amount)
    {
        Bytes f = Coins(sub, 24);
        PutLe<uint32_t>(f, 20, amount);
        Dispatch(f);
    }
    std::string Stored() { return Sql("SELECT coalesce(LuckyCoin::text, 'NULL') FROM vyronline.LuckyCoin"); }
};

TEST_F(EventEntryStorage, TodaysEntriesAreCountedPerType)
{
    Sql("INSERT INTO vyronline.Zolt_EventEntryCount (Name, EventEntryType, EventEntryDate) VALUES "
        "('Tess', 0, LOCALTIMESTAMP), ('Tess', 0, LOCALTIMESTAMP), ('Tess', 3, LOCALTIMESTAMP), "
        "('Tess', 3, LOCALTIMESTAMP - interval '1 day'), ('Ann', 5, LOCALTIMESTAMP)");
    EXPECT_EQ(Ask(Character(0xEE, 0x00), 0xEE), (Bytes{0xC1, 16, 0xEE, 0x00, 66, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0}));
    settings.KSBattleCore.store(1);
    EXPECT_EQ(Ask(Character(0xEE, 0x00), 0xEE), (Bytes{0xC1, 16, 0xEE, 0x00, 66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EventEntryStorage, TheBestScoreAndDamageOnlyGrow)
{
    EXPECT_EQ(Ask(Character(0x3E, 0x00), 0x3E), (Bytes{0xC1, 12, 0x3E, 0x00, 66, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    SaveScore(500, 9000);
    Sql("UPDATE vyronline.Zolt_EvoMonRanking SET LastSummonDate = '2001-01-01'");
    struct Case
    {
        int32_t score, damage;
        std::string stored;
    };
    for (const Case& c : {Case{400, 9500, "500,9500"}, Case{450, 100, "500,9500"}, Case{600, 9600, "600,9600"}})
    {
        SaveScore(c.score, c.damage);
        EXPECT_EQ(Sql("SELECT TotalScore || ',' || TotalDamage FROM vyronline.Zolt_EvoMonRanking"), c.stored);
        EXPECT_EQ(Sql("SELECT LastSummonDate > '2001-01-02' FROM vyronline.Zolt_EvoMonRanking"), "t");
        Sql("UPDATE vyronline.Zolt_EvoMonRanking SET LastSummonDate = '2001-01-01'");
    }
    EXPECT_EQ(GetLe<int32_t>(Ask(Character(0x3E, 0x00), 0x3E), 8), 600);

    settings.KSBattleCore.store(1);
    SaveScore(900, 9900);
    EXPECT_EQ(GetLe<int32_t>(Ask(Character(0x3E, 0x00), 0x3E), 8), -1);
    EXPECT_EQ(Sql("SELECT TotalScore FROM vyronline.Zolt_EvoMonRanking"), "600");
}

TEST_F(EventEntryStorage, AFirstCountMakesTheAccountsRow)
{
    Bytes expected = C1Frame(0x1A, 24);
    expected[3] = 0x00;
    PutLe<uint16_t>(expected, 4, 0x0102);
    PutText(expected, 6, "acc1");
    EXPECT_EQ(Ask(Coins(0x00, 17), 0x1A), expected);
    EXPECT_EQ(Stored(), "0");

    Bytes reg = Coins(0x01, 18);
    reg[17] = 0x44;
    Bytes regAnswer = expected;
    regAnswer[3] = 0x01;
    regAnswer[18] = 0x44;
    EXPECT_EQ(Ask(reg, 0x1A), regAnswer);

    Bytes exchange = Coins(0x02, 24, true); // index 0x0102 with the sub code 02 as its low byte
    PutLe<int32_t>(exchange, 20, 77);
    Sql("UPDATE vyronline.LuckyCoin SET LuckyCoin = 12");
    Bytes exchanged = C1Frame(0x1A, 28);
    exchanged[3] = 0x02;
    PutLe<uint16_t>(exchanged, 4, 0x0102);
    PutText(exchanged, 6, "acc1");
    PutLe<int32_t>(exchanged, 20, 77);
    PutLe<int32_t>(exchanged, 24, 12);
    EXPECT_EQ(Ask(exchange, 0x1A), exchanged) << "a C2 frame reads the same offsets";

    Sql("DELETE FROM vyronline.LuckyCoin");
    EXPECT_EQ(Ask(reg, 0x1A)[17], 1) << "no row: the error flag, and no row made";
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.LuckyCoin"), "0");
}

TEST_F(EventEntryStorage, CoinsStopAtTheTopAndAtZero)
{
    struct Case
    {
        std::string start; // "" without a row
        uint8_t sub;
        uint32_t amount;
        std::string stored;
    };
    const Case cases[] = {
        {"2147483647", 0x30, 1, "2147483647"},
        {"2147483000", 0x30, 0x7FFFFFFF, "2147483647"},
        {"3", 0x31, 10, "0"},
        {"3", 0x31, 0xFFFFFFFF, "0"},
        {"3", 0x30, static_cast<uint32_t>(-5), "0"}, // a negative addition takes, down to zero
        {"NULL", 0x31, 1, "0"},
        {"NULL", 0x30, 4, "4"},
        {"", 0x30, 9, "9"},
        {"", 0x31, 9, "0"},
        {"40", 0x31, 15, "25"},
    };
    for (const Case& c : cases)
    {
        Sql("DELETE FROM vyronline.LuckyCoin");
        if (!c.start.empty())
            Sql("INSERT INTO vyronline.LuckyCoin (AccountID, LuckyCoin) VALUES ('acc1', " + c.start + ")");
        Change(c.sub, c.amount);
        EXPECT_EQ(Stored(), c.stored) << c.start << " sub " << int(c.sub) << " amount " << c.amount;
    }
}

TEST_F(EventEntryStorage, ShortScoresAndCoinChangesAreRefusedAndStoreNothing)
{
    Bytes score = C1Frame(0x3E, 27); // the damage's last byte missing
    score[3] = 0x01;
    PutText(score, 8, "Tess");
    PutLe<int32_t>(score, 20, 500);
    Dispatch(score);
    Bytes add = Coins(0x30, 23);
    add[20] = 9;
    Dispatch(add);
    Bytes take = Coins(0x31, 23);
    take[20] = 9;
    Sql("INSERT INTO vyronline.LuckyCoin (AccountID, LuckyCoin) VALUES ('acc1', 40)");
    Dispatch(take);
    EXPECT_EQ(log.Count("error-L2"), 3);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_EvoMonRanking"), "0");
    EXPECT_EQ(Stored(), "40");
    EXPECT_TRUE(peers.All().empty());
}
}
