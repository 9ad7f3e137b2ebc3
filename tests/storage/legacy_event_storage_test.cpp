// Counters of older events: chips, stones and lucky coins made, counted, reset and taken; serials
// registered once; offline gifts and santa visits.
#include "ks_storage_fixture.h"

namespace
{
struct LegacyEventStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_EVENT_CHIPS, KS_CONN_EVENT_TABLES});
    }

    // Requests with the object index at 4 and the account at 8 (or 9 after an item position).
    static Bytes AccountFrame(uint8_t sub, int size, size_t accountAt = 8, const std::string& account = "acc1")
    {
        Bytes f = C1Frame(0xBE, size);
        f[3] = sub;
        PutLe<uint32_t>(f, 4, 77);
        PutText(f, accountAt, account);
        return f;
    }
    Bytes Info(uint8_t sub) { return Ask(AccountFrame(sub, 18), 0xBE); }
    Bytes Register(uint8_t sub)
    {
        Bytes f = AccountFrame(sub, 19, 9);
        f[8] = 5;
        return Ask(f, 0xBE);
    }
    Bytes TakeStones(int32_t count)
    {
        Bytes f = AccountFrame(0x07, 24);
        PutLe<int32_t>(f, 20, count);
        return Ask(f, 0xBE);
    }
    // The answer's head: object index at 4, account at 8, result at 19, value at 20.
    static Bytes ValueAnswer(uint8_t sub, int size, uint8_t result, int32_t value)
    {
        Bytes a = AccountFrame(sub, size);
        a[19] = result;
        PutLe<int32_t>(a, 20, value);
        return a;
    }
};

TEST_F(LegacyEventStorage, AFirstChipInfoMakesTheRowAndCountsFromZero)
{
    Bytes expected = ValueAnswer(0x01, 28, 1, 0);
    EXPECT_EQ(Info(0x01), expected);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_VYR2003_EVENT WHERE AccountID = 'acc1'"), "1");

    Sql("UPDATE vyronline.T_VYR2003_EVENT SET VyrttoNumber = 314");
    Bytes reg = Register(0x02);
    Bytes regExpected = C1Frame(0xBE, 24);
    regExpected[3] = 0x02;
    PutLe<uint32_t>(regExpected, 4, 77);
    regExpected[8] = 5;
    PutText(regExpected, 9, "acc1");
    regExpected[20] = 1;
    PutLe<int16_t>(regExpected, 22, 1);
    EXPECT_EQ(reg, regExpected);
    Register(0x02);
    Bytes info = Info(0x01);
    EXPECT_EQ(GetLe<int32_t>(info, 20), 2);
    EXPECT_EQ(GetLe<int32_t>(info, 24), 314);
}

TEST_F(LegacyEventStorage, AResetHidesTheCountAndKeepsItStored)
{
    struct Case
    {
        uint8_t info, reg, reset;
        std::string table, column;
    };
    for (const Case& c : {Case{0x01, 0x02, 0x04, "vyronline.T_VYR2003_EVENT", "EventChips"},
                          Case{0x05, 0x06, 0x09, "vyrevent.T_BLOOD_CASTLE", "StoneCount"}})
    {
        Info(c.info);
        Register(c.reg);
        Register(c.reg);
        Bytes resetAnswer = AccountFrame(c.reset, 20);
        resetAnswer[19] = 1;
        EXPECT_EQ(Ask(AccountFrame(c.reset, 18), 0xBE), resetAnswer);
        EXPECT_EQ(GetLe<int32_t>(Info(c.info), 20), 0) << c.table;
        EXPECT_EQ(Sql("SELECT " + c.column + " FROM " + c.table), "2");
    }
}

TEST_F(LegacyEventStorage, StonesAreTakenOnlyWhenEnoughAreCounted)
{
    EXPECT_EQ(Info(0x05), ValueAnswer(0x05, 24, 1, 0));
    for (int i = 0; i < 3; ++i)
        Register(0x06);
    EXPECT_EQ(TakeStones(5), ValueAnswer(0x07, 24, 0, 0));
    EXPECT_EQ(Sql("SELECT StoneCount FROM vyrevent.T_BLOOD_CASTLE"), "3");
    EXPECT_EQ(TakeStones(2), ValueAnswer(0x07, 24, 1, 1));
    EXPECT_EQ(Sql("SELECT StoneCount FROM vyrevent.T_BLOOD_CASTLE"), "1");
    // A negative count would add stones; a reset hides the stones from being taken again.
    EXPECT_EQ(TakeStones(-4), ValueAnswer(0x07, 24, 0, 0));
    Ask(AccountFrame(0x09, 18), 0xBE);
    EXPECT_EQ(TakeStones(1), ValueAnswer(0x07, 24, 0, 0));
    EXPECT_EQ(Sql("SELECT StoneCount FROM vyrevent.T_BLOOD_CASTLE"), "1");
    EXPECT_EQ(TakeStones(1)[19], 0) << "nothing without a row either";
}

TEST_F(LegacyEventStorage, ASerialIsRegisteredOnceAndOddPartsRunNoStatement)
{
    Sql("INSERT INTO vyrevent.T_SerialBank (Part1, Part2, Part3, Section) VALUES ('AB12C', 'D34EF', 'G5H6I', 7)");
    auto serial = [this](const std::string& p1, const std::string& p2, const std::string& p3) {
        Bytes f = AccountFrame(0x08, 40);
        PutText(f, 19, p1);
        PutText(f, 24, p2);
        PutText(f, 29, p3);
        PutLe<uint32_t>(f, 36, 4001);
        return Ask(f, 0xBE);
    };
    EXPECT_EQ(serial("AB12C", "D34EF", "G5H6I"), ValueAnswer(0x08, 24, 0, 7));
    EXPECT_EQ(Sql("SELECT AccountID || ',' || UserGUID FROM vyrevent.T_SerialBank"), "acc1,4001");
    EXPECT_EQ(serial("AB12C", "D34EF", "G5H6I"), ValueAnswer(0x08, 24, 2, 7));
    EXPECT_EQ(serial("ZZZZZ", "D34EF", "G5H6I"), ValueAnswer(0x08, 24, 3, 0));
    CQuery::SetDisplayAllQueries(true);
    for (const char* odd : {"A B", "A'B", "A%B"})
    {
        EXPECT_EQ(serial(odd, "D34EF", "G5H6I"), ValueAnswer(0x08, 24, 4, 0)) << odd;
        EXPECT_FALSE(log.Has("SP_REG_SERIAL 'acc1', '4001', '" + std::string(odd)));
    }
}

TEST_F(LegacyEventStorage, AnOfflineGiftIsHandedOutOnce)
{
    Sql("INSERT INTO vyrevent.T_OfflineGift (Kind, AccountID, Name, ServerGroup, GiftName) VALUES "
        "('DL', 'acc1', 'Tess', 2, 'A box of fifty-one characters, one more than fits!!')");
    auto gift = [this](uint8_t sub) {
        Bytes f = AccountFrame(sub, 32);
        PutLe<uint16_t>(f, 20, 2);
        PutText(f, 22, "Tess");
        return Ask(f, 0xBE);
    };
    Bytes expected = AccountFrame(0x16, 92);
    PutLe<uint16_t>(expected, 20, 2);
    PutText(expected, 22, "Tess");
    PutLe<int32_t>(expected, 36, 1);
    PutText(expected, 40, "A box of fifty-one characters, one more than fits!"); // 50 characters
    EXPECT_EQ(gift(0x16), expected);

    Bytes none = gift(0x16);
    EXPECT_EQ(GetLe<int32_t>(none, 36), 0);
    EXPECT_EQ(none[40], 0);
    EXPECT_EQ(GetLe<int32_t>(gift(0x15), 36), 0) << "another kind of gift";
}

TEST_F(LegacyEventStorage, LuckyCoinsCountFromAFirstInfo)
{
    EXPECT_EQ(Info(0x19), ValueAnswer(0x19, 24, 0, 0));
    Bytes reg = AccountFrame(0x18, 20);
    reg[19] = 0x5A;
    Bytes expected = AccountFrame(0x18, 28);
    expected[19] = 1;
    expected[20] = 0x5A;
    PutLe<int32_t>(expected, 24, 1);
    EXPECT_EQ(Ask(reg, 0xBE), expected);
    Sql("UPDATE vyrevent.T_LuckyCoin SET LuckyCoin = 65537");
    EXPECT_EQ(GetLe<int32_t>(Info(0x19), 20), 1) << "cut to 16 bits";
}

TEST_F(LegacyEventStorage, SantaCountsOneVisitADay)
{
    auto santa = [this](uint8_t sub) {
        Bytes f = C1Frame(0xBE, 24);
        f[3] = sub;
        PutText(f, 4, "acc1");
        PutLe<uint16_t>(f, 16, 45);
        PutLe<int32_t>(f, 20, 99);
        return Ask(f, 0xBE);
    };
    Bytes answer = C1Frame(0xBE, 28);
    answer[3] = 0x20;
    PutText(answer, 4, "acc1");
    PutLe<uint16_t>(answer, 16, 45);
    PutLe<int32_t>(answer, 20, 99);
    EXPECT_EQ(santa(0x20), answer);
    Bytes gift = santa(0x21);
    EXPECT_EQ(GetLe<int16_t>(gift, 24), 0);
    EXPECT_EQ(GetLe<int16_t>(gift, 26), 1);
    EXPECT_EQ(GetLe<int16_t>(santa(0x21), 24), 1);
    EXPECT_EQ(GetLe<int16_t>(santa(0x20), 24), 1);
    EXPECT_EQ(Sql("SELECT VisitCount FROM vyrevent.T_SantaVisit"), "1");
}

TEST_F(LegacyEventStorage, UnlistedSubsAndShortFramesAreDropped)
{
    peers.Clear();
    Dispatch(AccountFrame(0x03, 18));
    Dispatch(AccountFrame(0x01, 17));
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_VYR2003_EVENT"), "0");
}
}
