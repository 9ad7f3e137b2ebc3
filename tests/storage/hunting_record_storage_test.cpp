// The bomb hunt board and the hunting record: saved, read back byte for byte, the list limits, the
// name check, and the battlefield storage that ignores them.
#include "ks_storage_fixture.h"

namespace
{
struct HuntingRecordStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({2, 3});
    }

    static Bytes Character(uint8_t head, uint8_t sub, int size, const std::string& name = "Tess")
    {
        Bytes f = C1Frame(head, size);
        f[3] = sub;
        PutText(f, 4, "acc1");
        PutText(f, 15, name);
        PutLe<int32_t>(f, 28, 0x01020304);
        return f;
    }
    Bytes BombSelect() { return Ask(Character(0xE8, 0x20, 32), 0xE8); }
    void BombSave(int32_t score, uint8_t state, const std::string& tiles)
    {
        Bytes f = Character(0xE8, 0x21, 88);
        PutLe<int32_t>(f, 32, score);
        f[36] = state;
        PutText(f, 37, tiles);
        Dispatch(f);
    }

    // The entry of the n-th day of map 7 with values that tell its fields apart.
    static Bytes Entry(int n, int seconds)
    {
        Bytes e(88, 0);
        e[0] = 7;
        PutLe<int32_t>(e, 4, 2026);
        e[8] = static_cast<uint8_t>(1 + n / 28);
        e[9] = static_cast<uint8_t>(n % 28 + 1);
        PutLe<int32_t>(e, 12, 400);
        PutLe<int32_t>(e, 16, seconds);
        PutLe<int64_t>(e, 24, 5000000000LL);
        PutLe<int64_t>(e, 32, 6000000000LL);
        PutLe<int32_t>(e, 40, 41);
        PutLe<int32_t>(e, 44, 44);
        PutLe<int64_t>(e, 48, 7000000000LL);
        for (int at = 56; at <= 80; at += 4)
            PutLe<int32_t>(e, static_cast<size_t>(at), at);
        return e;
    }
    void SaveRecords(int count, int firstDay = 1)
    {
        Bytes f = C2Frame(0xBC, 28 + 88 * count);
        f[4] = 0x11;
        f[5] = static_cast<uint8_t>(count);
        PutText(f, 6, "acc1");
        PutText(f, 17, "Tess");
        for (int i = 0; i < count; ++i)
        {
            Bytes e = Entry(firstDay + i, 100 + i);
            std::memcpy(f.data() + 28 + 88 * i, e.data(), e.size());
        }
        Dispatch(f);
    }
    Bytes List(const std::string& name = "Tess")
    {
        Bytes f = Character(0xBC, 0x10, 36, name);
        f[32] = 7;
        f[33] = 0x5A;
        f[34] = 1;
        return Ask(f, 0xBC);
    }
    std::string Rows() { return Sql("SELECT count(*) FROM vyronline.T_HuntingRecord"); }
};

TEST_F(HuntingRecordStorage, ABombHuntBoardIsSavedReadBackAndDeleted)
{
    Bytes none = BombSelect();
    ASSERT_EQ(none.size(), 68u);
    EXPECT_EQ(none[8], 1) << "no stored game";
    EXPECT_EQ(GetLe<int32_t>(none, 4), 0x01020304);

    const std::string tiles = "012345678901234567890123456789012345678901234567";
    BombSave(65535, 2, tiles);
    Bytes game = BombSelect();
    Bytes expected = C1Frame(0xE8, 68);
    expected[3] = 0x20;
    PutLe<int32_t>(expected, 4, 0x01020304);
    PutLe<int32_t>(expected, 12, 65535);
    expected[16] = 2;
    PutText(expected, 17, tiles);
    EXPECT_EQ(game, expected);

    Bytes log = Character(0xE8, 0x23, 36);
    PutLe<int32_t>(log, 28, 1200);
    log[32] = 1;
    Dispatch(log);
    EXPECT_EQ(Sql("SELECT Value || ':' || Kind FROM vyronline.T_BombHuntLog"), "1200:1");

    Dispatch(Character(0xE8, 0x22, 32));
    EXPECT_EQ(BombSelect()[8], 1);
}

TEST_F(HuntingRecordStorage, RecordsAreSavedAndListedWithEveryField)
{
    SaveRecords(2);
    Bytes list = List();
    ASSERT_EQ(list.size(), 16u + 2 * 88);
    EXPECT_EQ(Slice(list, 0, 16), (Bytes{0xC2, 0, 192, 0xBC, 0x10, 0, 2, 7, 0x5A, 1, 0, 0, 4, 3, 2, 1}));
    // The newest day comes first; every field of the entry, the blank-named one too, comes back.
    EXPECT_EQ(Slice(list, 16, 88), Entry(2, 101));
    EXPECT_EQ(Slice(list, 16 + 88, 88), Entry(1, 100));

    Bytes day = Character(0xBC, 0x14, 44);
    day[32] = 7;
    PutLe<int32_t>(day, 36, 2026);
    day[40] = 1;
    day[41] = 3;
    day[42] = 9;
    Bytes current = Ask(day, 0xBC);
    ASSERT_EQ(current.size(), 96u);
    EXPECT_EQ(current[12], 9);
    EXPECT_EQ(current[13], 1) << "one row";
    EXPECT_EQ(current[14], 7);
    EXPECT_EQ(GetLe<int32_t>(current, 28), 101);
    EXPECT_EQ(GetLe<int64_t>(current, 56), 7000000000LL);
    EXPECT_EQ(GetLe<int32_t>(current, 80), 72) << "the minimum pentagram damage";

    Bytes gone = Character(0xBC, 0x15, 42);
    gone[32] = 7;
    PutLe<int32_t>(gone, 36, 2026);
    gone[40] = 1;
    gone[41] = 3;
    Dispatch(gone);
    current = Ask(day, 0xBC);
    EXPECT_EQ(current[13], 0);
    EXPECT_EQ(current[14], 7) << "the asked map without a row";
    EXPECT_EQ(Rows(), "1");
}

TEST_F(HuntingRecordStorage, ListLimitsAndTheNameCheck)
{
    SaveRecords(60);
    EXPECT_EQ(Rows(), "0");
    EXPECT_EQ(log.Count("Error! (List Count)"), 1);
    SaveRecords(59);
    EXPECT_EQ(Rows(), "59");
    SaveRecords(11, 60); // eleven other days: 70 rows of the map in all
    ASSERT_EQ(Rows(), "70");
    EXPECT_EQ(List()[6], 60);
    EXPECT_EQ(List().size(), 16u + 60 * 88);

    EXPECT_TRUE(List("Elevenchars").empty());
    EXPECT_EQ(log.Count("[HuntingRecordInfoSave][Elevenchars"), 1);
    EXPECT_EQ(log.Count("[HuntingRecordInfo Error - GDReqHuntingRecordInfo] Ret : -1"), 1);
}

TEST_F(HuntingRecordStorage, TheOpenFlagIsStoredAndRead)
{
    Bytes ask = Character(0xBC, 0x12, 32);
    EXPECT_EQ(Ask(ask, 0xBC), (Bytes{0xC1, 16, 0xBC, 0x12, 1, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}));
    Bytes open = Character(0xBC, 0x13, 36);
    open[32] = 1;
    Dispatch(open);
    EXPECT_EQ(Ask(ask, 0xBC)[12], 1);
    Bytes longName = Character(0xBC, 0x13, 36, "Elevenchars");
    Dispatch(longName);
    EXPECT_EQ(log.Count("Error - [GDReqHuntingRecordInfoUserOpenSave][acc1][Elevencha"), 1);
}

TEST_F(HuntingRecordStorage, TheBattlefieldStorageIgnoresThem)
{
    settings.KSBattleCore = 1;
    SaveRecords(1);
    BombSave(5, 1, "1");
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(BombSelect().empty());
    EXPECT_EQ(Rows(), "0");
    settings.KSBattleCore = 0;
    EXPECT_EQ(BombSelect()[8], 0) << "the board save is no battlefield message";
}
}
