// The chaos castle final and the devil square final: scores saved, ranked, renewed; entry permissions;
// winners and their rewards; the notice relayed to a server group.
#include "ks_storage_fixture.h"

namespace
{
struct TournamentFinalStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CHAOS_CASTLE_FINAL, KS_CONN_DEVIL_SQUARE_FINAL});
    }

    static Bytes Sub(uint8_t head, uint8_t sub, int size)
    {
        Bytes f = C1Frame(head, size);
        f[3] = sub;
        return f;
    }
    void ChaosSave(const std::string& name, int32_t points, uint8_t type = 1)
    {
        Bytes f = Sub(0xF9, 0xA1, 41);
        PutText(f, 4, name);
        PutLe<int32_t>(f, 16, points);
        PutLe<int32_t>(f, 20, 32);
        PutLe<int32_t>(f, 24, 350);
        PutLe<int64_t>(f, 32, 123456789);
        f[40] = type;
        Dispatch(f);
    }
    Bytes ChaosRanking(uint8_t type, int32_t kind)
    {
        Bytes f = Sub(0xF9, 0xA3, 12);
        f[4] = type;
        PutLe<int32_t>(f, 8, kind);
        return Ask(f, 0xF5);
    }
    Bytes ChaosPermission(const std::string& name, uint8_t type)
    {
        Bytes f = Sub(0xF9, 0xA2, 20);
        PutText(f, 4, name);
        f[15] = type;
        PutLe<int32_t>(f, 16, 70);
        return Ask(f, 0xF9);
    }
    void ChaosRenew(uint8_t type)
    {
        Bytes f = Sub(0xF9, 0xA4, 5);
        f[4] = type;
        Dispatch(f);
    }
    static Bytes Party(uint8_t sub, int size, const std::string& name1, const std::string& name2)
    {
        Bytes f = Sub(0xFD, sub, size);
        if (sub == 0x00)
        {
            PutLe<int32_t>(f, 4, 71);
            PutText(f, 8, "acc1");
            PutText(f, 19, name1);
            PutText(f, 30, "acc2");
            PutText(f, 41, name2);
        }
        else
        {
            PutText(f, 4, "acc1");
            PutText(f, 15, name1);
            PutText(f, 32, "acc2");
            PutText(f, 43, name2);
        }
        return f;
    }
    Bytes CanEnter(const std::string& name1, const std::string& name2, uint8_t type = 1)
    {
        Bytes f = Party(0x00, 53, name1, name2);
        f[52] = type;
        return Ask(f, 0xFD);
    }
    void DevilSave(const std::string& name1, const std::string& name2, int32_t points, int32_t type = 1)
    {
        Bytes f = Party(0x02, 69, name1, name2);
        PutLe<int32_t>(f, 28, 200);
        PutLe<int32_t>(f, 56, 210);
        PutLe<int32_t>(f, 60, type);
        PutLe<int32_t>(f, 64, points);
        f[68] = 1;
        Dispatch(f);
    }
};

TEST_F(TournamentFinalStorage, ChaosScoresAreRankedAndKeptByARenewal)
{
    ChaosSave("Tess", 30);
    ChaosSave("Ann", 50);
    ChaosSave("Tess", 40);
    ChaosSave("Bob", 5, 2);

    Bytes expected = C2Frame(0xF5, 808);
    expected[4] = 2;
    PutText(expected, 8, "Tess");
    expected[19] = 1;
    PutLe<int32_t>(expected, 20, 70);
    PutText(expected, 24, "Ann");
    expected[35] = 2;
    PutLe<int32_t>(expected, 36, 50);
    EXPECT_EQ(ChaosRanking(1, 0), expected);
    EXPECT_EQ(ChaosRanking(1, 1)[4], 0) << "nothing renewed yet";

    ChaosRenew(1);
    EXPECT_EQ(ChaosRanking(1, 1), expected);
    EXPECT_EQ(ChaosRanking(1, 0)[4], 0);
    EXPECT_EQ(ChaosRanking(2, 7)[4], 1) << "any kind but 1 reads the running ranking";
}

TEST_F(TournamentFinalStorage, ChaosEntryNeedsAPlaceInTheDayBefore)
{
    EXPECT_EQ(ChaosPermission("Tess", 1), (Bytes{0xC1, 12, 0xF9, 0xA3, 0, 0, 0, 0, 70, 0, 0, 0}));
    EXPECT_EQ(GetLe<int32_t>(ChaosPermission("Tess", 2), 4), 1);
    ChaosSave("Tess", 10);
    ChaosRenew(1);
    EXPECT_EQ(GetLe<int32_t>(ChaosPermission("Tess", 2), 4), 0);
    Sql("DROP FUNCTION vyronline.Zolt_ChaosCastleFinal_GetPermission");
    EXPECT_EQ(GetLe<int32_t>(ChaosPermission("Tess", 2), 4), -1);
}

TEST_F(TournamentFinalStorage, TheChaosNoticeGoesToTheGroup)
{
    peers.Add(1, ST_KESTRIN, 3);
    peers.Add(2, ST_KESTRIN, 5);
    Bytes f = Sub(0xF9, 0xA5, 14);
    PutLe<int32_t>(f, 4, 12);
    PutLe<int32_t>(f, 8, 2);
    PutLe<uint16_t>(f, 12, 3);
    peers.Clear();
    Dispatch(f);
    auto sent = peers.All();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].slot, 1);
    EXPECT_EQ(sent[0].bytes, (Bytes{0xC1, 12, 0xF9, 0xA4, 12, 0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(TournamentFinalStorage, APartyEntersWithOnePartnerAndIsRanked)
{
    // A qualifying day (day type 1) saves its results as stage 2, the league, which admits the pairs of a
    // semi-final day (day type 2) once renewed.
    EXPECT_EQ(CanEnter("Tess", "Ann"), (Bytes{0xC1, 12, 0xFD, 0x00, 71, 0, 0, 0, 0, 0, 0, 0}));
    DevilSave("Tess", "Ann", 100, 2);
    DevilSave("Tess", "Ann", 20, 2);
    DevilSave("Bob", "Cid", 60, 2);
    EXPECT_EQ(CanEnter("Tess", "Ann"), (Bytes{0xC1, 12, 0xFD, 0x00, 71, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(CanEnter("Tess", "Bob")[9], 5);
    EXPECT_EQ(CanEnter("Tess", "Ann", 2)[9], 1) << "not in the kept league yet";

    Bytes renew = Sub(0xFD, 0x03, 5);
    renew[4] = 2;
    EXPECT_EQ(Ask(renew, 0xFD), (Bytes{0xC1, 5, 0xFD, 0x03, 1}));
    EXPECT_EQ(CanEnter("Tess", "Ann", 2)[9], 0);
    EXPECT_EQ(CanEnter("Ann", "Tess", 2)[9], 0) << "the pair in the other order";
    EXPECT_EQ(CanEnter("Tess", "Ann", 3)[9], 1) << "the final admits the semi-final's pairs only";

    Bytes list = Sub(0xFD, 0x05, 5);
    list[4] = 2;
    Bytes answer = Ask(list, 0xFD);
    ASSERT_EQ(answer.size(), 7u + 80);
    EXPECT_EQ(Slice(answer, 0, 7), (Bytes{0xC2, 0, 87, 0xFD, 0x05, 2, 2}));
    EXPECT_EQ(GetText(answer, 7, 11), "Tess");
    EXPECT_EQ(GetText(answer, 18, 11), "Ann");
    EXPECT_EQ(answer[33], 1);
    EXPECT_EQ(answer[34], 2);
    EXPECT_EQ(GetLe<int32_t>(answer, 35), 120);
    EXPECT_EQ(GetText(answer, 47, 11), "Bob");
    EXPECT_EQ(answer[47 + 26], 2);

    Sql("DROP FUNCTION vyronline.Zolt_DevilSquareFinal_Renew");
    EXPECT_EQ(Ask(renew, 0xFD), (Bytes{0xC1, 5, 0xFD, 0x03, 1})) << "answered 1 even when the renewal failed";
}

TEST_F(TournamentFinalStorage, TheStandingsNameTheMembersByTheirHomeNamesAndServers)
{
    Sql("INSERT INTO vyronline.Zolt_BattleCore_RealName (Name, RealName, ServerCode) VALUES ('Copy1', 'Tess', 21), "
        "('Copy2', 'Ann', 45)");
    DevilSave("Copy1", "Copy2", 30, 2);
    Bytes renew = Sub(0xFD, 0x03, 5);
    renew[4] = 2;
    Ask(renew, 0xFD);
    Bytes list = Sub(0xFD, 0x05, 5);
    list[4] = 2;
    Bytes answer = Ask(list, 0xFD);
    ASSERT_EQ(answer.size(), 7u + 40);
    EXPECT_EQ(GetText(answer, 7, 11), "Tess");
    EXPECT_EQ(GetText(answer, 18, 11), "Ann");
    EXPECT_EQ(GetLe<int16_t>(answer, 29), 21);
    EXPECT_EQ(GetLe<int16_t>(answer, 31), 45);
    EXPECT_EQ(CanEnter("Copy2", "Copy1", 2)[9], 0) << "the copies stand for the pair of the standings";
}

TEST_F(TournamentFinalStorage, AtMostOneHundredAndTwoPartiesAreListed)
{
    Sql("INSERT INTO vyronline.T_DevilSquareFinal_Rank (TournamentType, mRank, mUserName1, mUserName2, mPoint, "
        "mYear, mMonth, mDay) SELECT 1, r, 'A' || r, 'B' || r, 1000 - r, 2024, 5, 17 FROM generate_series(1, 110) r");
    Bytes list = Sub(0xFD, 0x05, 5);
    list[4] = 1;
    Bytes answer = Ask(list, 0xFD);
    ASSERT_EQ(answer.size(), 7u + 102 * 40);
    EXPECT_EQ(answer[5], 102);
    EXPECT_EQ(GetLe<int32_t>(answer, 7 + 32), 2024);
    EXPECT_EQ(answer[7 + 36], 5);
    EXPECT_EQ(answer[7 + 37], 17);
}

TEST_F(TournamentFinalStorage, AWinnersRewardIsTakenOnce)
{
    Bytes winner = Sub(0xFD, 0x06, 43);
    PutText(winner, 4, "acc1");
    PutText(winner, 15, "Tess");
    PutLe<int32_t>(winner, 28, 1);
    PutLe<int32_t>(winner, 32, 3);
    PutLe<int32_t>(winner, 36, 2024);
    winner[40] = 5;
    winner[41] = 17; // the reward days 17 to 18 of the month
    winner[42] = 18;
    Dispatch(winner);

    auto reward = [this](uint8_t day) {
        Bytes f = Sub(0xFD, 0x07, 42);
        PutText(f, 4, "acc1");
        PutText(f, 15, "Tess");
        PutLe<int32_t>(f, 28, 2);
        PutLe<int32_t>(f, 32, 72);
        PutLe<int32_t>(f, 36, 2024);
        f[40] = 5;
        f[41] = day;
        return Ask(f, 0xFD);
    };
    EXPECT_EQ(reward(16)[8], 1) << "before the reward days";
    EXPECT_EQ(reward(17), (Bytes{0xC1, 12, 0xFD, 0x07, 72, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reward(18)[8], 2);
    EXPECT_EQ(reward(19)[8], 1) << "after the reward days";
}

TEST_F(TournamentFinalStorage, AShortSaveIsRefusedAndStoresNothing)
{
    Bytes f = Party(0x02, 68, "Tess", "Ann");
    Dispatch(f);
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_DevilSquareFinal_Party"), "0");
}
}
