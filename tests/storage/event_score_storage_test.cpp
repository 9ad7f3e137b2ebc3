// Event scores on the ranking database: each save stores one row and logs the server as group and place;
// the blood castle entries left are answered with the request's fields.
#include "ks_storage_fixture.h"

namespace
{
struct EventScoreStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_EVENT_SCORE});
    }

    static Bytes Prefixed(uint8_t sub, int size, int32_t serverCode = 45)
    {
        Bytes f = C1Frame(0xBD, size);
        f[3] = sub;
        PutText(f, 4, "acc1");
        PutText(f, 14, "Tess");
        PutLe<int32_t>(f, 24, serverCode);
        return f;
    }
};

TEST_F(EventScoreStorage, EachScoreIsStoredWithTheServerGroupAndLogged)
{
    Bytes devil = Prefixed(0x01, 40);
    PutLe<int32_t>(devil, 28, 900);
    PutLe<int32_t>(devil, 32, 16);
    PutLe<int32_t>(devil, 36, 2);
    Dispatch(devil);

    Bytes blood = Prefixed(0x03, 48);
    PutLe<int32_t>(blood, 28, 1200);
    PutLe<int32_t>(blood, 32, 32);
    PutLe<int32_t>(blood, 36, 4);
    PutLe<int32_t>(blood, 40, 75);
    PutLe<int32_t>(blood, 44, 3);
    Dispatch(blood);

    Bytes illusion = Prefixed(0x04, 61);
    PutLe<int32_t>(illusion, 28, 48);
    PutLe<int32_t>(illusion, 36, 1);
    PutLe<int32_t>(illusion, 40, 7);
    PutLe<int32_t>(illusion, 44, 2);
    PutLe<int64_t>(illusion, 48, (int64_t{5} << 32) | 0xFFFFFFFF); // low 32 bits: -1
    PutLe<int32_t>(illusion, 56, 60);
    illusion[60] = 1;
    Dispatch(illusion);

    Bytes chaos = Prefixed(0x05, 57);
    PutLe<int32_t>(chaos, 28, 64);
    PutLe<int32_t>(chaos, 32, 5);
    PutLe<int32_t>(chaos, 36, 3);
    PutLe<int32_t>(chaos, 40, 40);
    PutLe<int64_t>(chaos, 48, 123456);
    chaos[56] = 0;
    Dispatch(chaos);

    EXPECT_EQ(Sql("SELECT ServerGroup || ',' || Square || ',' || AccountID || ',' || Name || ',' || Class || ',' || "
                  "Score FROM vyrranking.T_DevilSquareScore"),
              "3,2,acc1,Tess,16,900");
    EXPECT_EQ(Sql("SELECT Bridge || ',' || Score || ',' || LeftTime || ',' || AliveParty FROM "
                  "vyrranking.T_BloodCastleScore"),
              "4,1200,75,3");
    EXPECT_EQ(Sql("SELECT Temple || ',' || Score || ',' || KillCount || ',' || Relics || ',' || Experience || ',' || "
                  "Winner FROM vyrranking.T_IllusionTempleScore"),
              "1,60,7,2,-1,1");
    EXPECT_EQ(Sql("SELECT Castle || ',' || PlayerKills || ',' || MonsterKills || ',' || Experience FROM "
                  "vyrranking.T_ChaosCastleScore"),
              "5,3,40,123456");
    EXPECT_TRUE(log.Has("[DEVIL] SERVER:3-6, SQUARE:2, ACCNT:acc1, CHAR:Tess, CLASS:16, SCORE:900"));
    EXPECT_TRUE(log.Has("[BLOOD] SERVER:3-6, BRIDGE:4, ACCNT:acc1, CHAR:Tess, CLASS:32, SCORE:1200, LEFTTIME:75, "
                        "ALIVEPARTY:3"));
    EXPECT_TRUE(log.Has("[ILLUSION] SERVER:3-6, TEMPLE:1 ACCNT:acc1, CHAR:Tess, CLASS:48, SCORE:60, KILLCOUNT:7, "
                        "RELICS:2, EXPERIENCE:-1, ISWINNER:1"));
    EXPECT_TRUE(log.Has("[CHAOS] SERVER:3-6, CASTLE:5, ACCNT:acc1 CHAR:Tess, CLASS:64, PKILL:3, MKILL:40, "
                        "EXPERIENCE:123456, WINNER:0"));
}

TEST_F(EventScoreStorage, TheEntriesLeftCountTodaysBloodCastleRuns)
{
    Bytes ask = Prefixed(0x02, 32);
    PutLe<int32_t>(ask, 28, 8001);
    Bytes expected = Prefixed(0x02, 36);
    PutLe<int32_t>(expected, 28, 8001);
    PutLe<int32_t>(expected, 32, 6);
    EXPECT_EQ(Ask(ask, 0xBD), expected);

    Sql("INSERT INTO vyrranking.T_BloodCastleScore (ServerGroup, Bridge, AccountID, Name, Class, Score, LeftTime, "
        "AliveParty) VALUES (3, 1, 'acc1', 'Tess', 0, 1, 1, 1), (3, 1, 'acc1', 'Tess', 0, 1, 1, 1)");
    Sql("INSERT INTO vyrranking.T_BloodCastleScore (ServerGroup, Bridge, AccountID, Name, Class, Score, LeftTime, "
        "AliveParty, PlayDate) VALUES (3, 1, 'acc1', 'Tess', 0, 1, 1, 1, LOCALTIMESTAMP - interval '2 days')");
    EXPECT_EQ(GetLe<int32_t>(Ask(ask, 0xBD), 32), 4);

    Sql("DROP FUNCTION vyrranking.SP_LEFT_ENTERCOUNT_BC");
    EXPECT_EQ(GetLe<int32_t>(Ask(ask, 0xBD), 32), -1) << "a failed statement still answers";
}

TEST_F(EventScoreStorage, AShortScoreIsRefusedAndStoresNothing)
{
    Bytes blood = Prefixed(0x03, 44);
    Dispatch(blood);
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyrranking.T_BloodCastleScore"), "0");
}
}
