// Today's event-map entries of a character, the battle notice to a group, the play-time state of an
// account and the accumulated blood castle score.
#include "ks_storage_fixture.h"

namespace
{
struct EventMapStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({13, 47, 48, 49});
    }
    Bytes Counts(const std::string& name)
    {
        Bytes f = C1Frame(0xEF, 19);
        f[3] = 0xFB;
        PutLe<int32_t>(f, 4, 0x01020304);
        PutText(f, 8, name);
        return Ask(f, 0xEF);
    }
    void SetCounts(const std::string& name, Bytes counts)
    {
        Bytes f = C1Frame(0xEF, 26);
        f[3] = 0xFC;
        PutText(f, 4, name);
        std::memcpy(f.data() + 20, counts.data(), 6);
        Dispatch(f);
    }
    Bytes PlayTime()
    {
        Bytes f = C1Frame(0x79, 20);
        f[3] = 0x03;
        PutLe<int32_t>(f, 4, 0x01020304);
        PutText(f, 8, "acc1");
        return Ask(f, 0x79);
    }
    void Score(const std::string& name, int32_t score)
    {
        Bytes f = C1Frame(0x0F, 32);
        f[3] = 0x3D;
        PutText(f, 17, name);
        PutLe<int32_t>(f, 28, score);
        Dispatch(f);
    }
};

TEST_F(EventMapStorage, EntryCountsAreStoredReadAndResetForEveryone)
{
    Bytes expected = C1Frame(0xEF, 28);
    expected[3] = 0xFB;
    PutText(expected, 4, "Tess");
    PutLe<int32_t>(expected, 16, 0x01020304);
    // A character without a row yet is answered with zeros, not left without an answer.
    EXPECT_EQ(Counts("Tess"), expected);
    EXPECT_EQ(log.Count("nReturn"), 0);

    SetCounts("Tess", {1, 2, 3, 4, 5, 200});
    SetCounts("Ann", {9, 9, 9, 9, 9, 9});
    for (uint8_t i = 0; i < 6; ++i)
        expected[20 + i] = i == 5 ? 200 : i + 1;
    EXPECT_EQ(Counts("Tess"), expected);

    Bytes reset = C1Frame(0xEF, 4);
    reset[3] = 0x0A;
    Dispatch(reset);
    EXPECT_EQ(Slice(Counts("Tess"), 20, 6), Bytes(6, 0));
    EXPECT_EQ(Slice(Counts("Ann"), 20, 6), Bytes(6, 0));
}

TEST_F(EventMapStorage, ABattleNoticeReachesEveryConnectionOfItsGroup)
{
    peers.Add(1, ST_KESTRIN, 2);
    peers.Add(2, ST_KESTRIN, 3);
    peers.Add(3, ST_EXKESTRIN, 2);
    peers.Add(4, ST_KESTRIN, 2);
    Bytes f = C1Frame(0xEF, 8);
    f[3] = 0xFE;
    f[4] = 1;
    f[5] = 2;
    PutLe<uint16_t>(f, 6, 2);
    peers.Clear();
    Dispatch(f);
    std::vector<int> slots;
    for (const auto& sent : peers.All())
    {
        slots.push_back(sent.slot);
        EXPECT_EQ(sent.bytes, f);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(log.Count("[GD_ReqEventMapIntegration_AllNotify] BattleType :1 ,BattleStatus 2"), 1);
}

TEST_F(EventMapStorage, PlayTimeIsSavedAndLoaded)
{
    EXPECT_TRUE(PlayTime().empty());
    EXPECT_EQ(log.Count("Error - [GDReqLoadPlayTimeEventInfo] getPlayTimeEventInfo"), 1);
    Bytes save = C1Frame(0x79, 28);
    save[3] = 0x04;
    PutText(save, 8, "acc1");
    PutLe<int32_t>(save, 20, 5400);
    save[24] = 3;
    Dispatch(save);
    EXPECT_EQ(log.Count("[CPlayTimeEventDBSet] setPlayTimeEventInfo save successful"), 1);
    Bytes expected = C1Frame(0x79, 28);
    expected[3] = 0x03;
    PutLe<int32_t>(expected, 4, 0x01020304);
    PutText(expected, 8, "acc1");
    PutLe<int32_t>(expected, 20, 5400);
    expected[24] = 3;
    EXPECT_EQ(PlayTime(), expected);
}

TEST_F(EventMapStorage, BloodCastleScoresAddUp)
{
    Score("Tess", 5);
    Score("Tess", 5);
    Score("Ann", 2);
    EXPECT_EQ(Sql("SELECT string_agg(Name || ':' || Score, ',' ORDER BY Name) FROM vyronline.RankingBloodCastle"),
              "Ann:2,Tess:10");
}
}
