// Time-limited items and lucky items in the storage service: stored, listed (expired ones first, once),
// deleted; lucky items stored several at once and listed.
#include "ks_storage_fixture.h"

#include <ctime>

namespace
{
const int64_t kNow = static_cast<int64_t>(std::time(nullptr));

struct PeriodItemStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PERIOD, KS_CONN_LUCKY_ITEM});
        ASSERT_EQ(serials.Connect("VyrOnline", db->User(), ""), 1);
    }

    static Bytes Insert(const std::string& name, uint64_t serial, int64_t expiry, uint16_t code = 0x1C0D)
    {
        Bytes f = C1Frame(0xD0, 64);
        f[3] = 0x01;
        PutLe<uint32_t>(f, 4, 4001);
        PutLe<uint16_t>(f, 8, 12);
        PutText(f, 10, name);
        f[21] = 1;
        PutLe<uint16_t>(f, 22, code);
        f[24] = 3;
        f[25] = 7;
        f[26] = 9;
        PutLe<uint64_t>(f, 32, serial);
        PutLe<uint32_t>(f, 40, 3600);
        PutLe<int64_t>(f, 48, expiry - 3600);
        PutLe<int64_t>(f, 56, expiry);
        return f;
    }
    std::vector<Bytes> List(const std::string& name)
    {
        Bytes f = C1Frame(0xD0, 24);
        f[3] = 0x03;
        PutLe<uint32_t>(f, 4, 4001);
        PutLe<uint16_t>(f, 8, 12);
        PutText(f, 10, name);
        peers.Clear();
        Dispatch(f);
        std::vector<Bytes> out;
        for (const auto& s : peers.All())
            out.push_back(s.bytes);
        return out;
    }
};

TEST_F(PeriodItemStorage, AnInsertAnswersTheSerialItStored)
{
    struct Case
    {
        uint64_t asked;
        bool drawn;
    };
    for (const Case& c : {Case{0, true}, Case{0x1122334455667788ull, false}})
    {
        const uint64_t next = serials.NextSerial();
        Bytes answer = Ask(Insert("Tess", c.asked, kNow + 3600), 0xD0);
        ASSERT_EQ(answer.size(), 56u);
        const uint64_t stored = GetLe<uint64_t>(answer, 24);
        if (c.drawn)
            EXPECT_TRUE(stored != 0 && stored >= next);
        else
            EXPECT_EQ(stored, c.asked);

        Bytes expected = C1Frame(0xD0, 56);
        expected[3] = 0x01;
        PutLe<uint32_t>(expected, 4, 4001);
        PutLe<uint16_t>(expected, 8, 12);
        expected[10] = 0; // stored
        expected[11] = 1;
        PutLe<uint16_t>(expected, 12, 0x1C0D);
        expected[14] = 3;
        expected[15] = 7;
        expected[16] = 9;
        PutLe<uint64_t>(expected, 24, stored);
        PutLe<uint32_t>(expected, 32, 3600);
        PutLe<int64_t>(expected, 40, kNow);
        PutLe<int64_t>(expected, 48, kNow + 3600);
        EXPECT_EQ(answer, expected);
        EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PeriodItemInfo WHERE Name = 'Tess' AND Serial = " +
                      std::to_string(static_cast<int64_t>(stored))),
                  "1");
    }
}

TEST_F(PeriodItemStorage, TheListSendsExpiredItemsOnceThenEveryLiveRecordAndTheirCount)
{
    Dispatch(Insert("Tess", 501, kNow + 3600));
    Dispatch(Insert("Tess", 502, kNow - 10, 0x0E01));
    Dispatch(Insert("Tess", 503, kNow + 7200));
    Dispatch(Insert("Ann", 504, kNow - 10));

    std::vector<Bytes> frames = List("Tess");
    ASSERT_EQ(frames.size(), 4u);
    const Bytes& expired = frames[0];
    ASSERT_EQ(expired.size(), 912u);
    EXPECT_EQ(Slice(expired, 0, 5), (Bytes{0xC2, 0x03, 0x90, 0xD0, 0x03}));
    EXPECT_EQ(GetLe<uint16_t>(expired, 6), 12);
    EXPECT_EQ(expired[8], 1);
    EXPECT_EQ(GetLe<uint16_t>(expired, 10), 0x0E01);
    EXPECT_EQ(GetLe<uint64_t>(expired, 192), 502u);

    Bytes entry = C1Frame(0xD0, 48);
    entry[3] = 0x05;
    PutLe<uint32_t>(entry, 4, 4001);
    PutLe<uint16_t>(entry, 8, 12);
    entry[10] = 1;
    entry[11] = 1;
    PutLe<int64_t>(entry, 16, 501);
    PutLe<int64_t>(entry, 24, kNow);
    PutLe<int64_t>(entry, 32, kNow + 3600);
    PutLe<uint16_t>(entry, 40, 0x1C0D);
    entry[42] = 3;
    entry[43] = 7;
    entry[44] = 9;
    EXPECT_EQ(frames[1], entry);
    EXPECT_EQ(GetLe<int64_t>(frames[2], 16), 503);
    EXPECT_EQ(frames[3], (Bytes{0xC1, 12, 0xD0, 0x04, 12, 0, 0, 2, 0xA1, 0x0F, 0, 0}));

    frames = List("Tess");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0][8], 0) << "an expired item is answered once";
}

TEST_F(PeriodItemStorage, ACharacterWithoutRecordsGetsTwoEmptyFrames)
{
    std::vector<Bytes> frames = List("Nobody");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].size(), 912u);
    EXPECT_EQ(frames[0][8], 0);
    EXPECT_EQ(frames[1], (Bytes{0xC1, 12, 0xD0, 0x04, 12, 0, 0, 0, 0xA1, 0x0F, 0, 0}));
}

TEST_F(PeriodItemStorage, AtMostNinetyExpiredItemsAreAnswered)
{
    Sql("INSERT INTO vyronline.T_PeriodItemInfo (UserGUID, Name, ItemType, ItemCode, Serial, ExpireDate) "
        "SELECT 1, 'Tess', 1, 7, s, 10 FROM generate_series(1, 95) s");
    std::vector<Bytes> frames = List("Tess");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0][8], 90);
    EXPECT_EQ(GetLe<uint64_t>(frames[0], 192 + 89 * 8), 90u);
}

TEST_F(PeriodItemStorage, ADeleteAnswersWhetherItRan)
{
    Dispatch(Insert("Tess", 501, kNow + 3600));
    Bytes del = C1Frame(0xD0, 40);
    del[3] = 0x02;
    PutLe<uint32_t>(del, 4, 4001);
    PutLe<uint16_t>(del, 8, 12);
    PutLe<uint64_t>(del, 16, 501);
    PutLe<uint16_t>(del, 24, 0x1C0D);
    del[26] = 1;
    PutText(del, 27, "Tess");
    EXPECT_EQ(Ask(del, 0xD0), (Bytes{0xC1, 12, 0xD0, 0x02, 0xA1, 0x0F, 0, 0, 12, 0, 0, 0}));
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PeriodItemInfo"), "0");

    Dispatch(Insert("Tess", 501, kNow + 3600));
    FailWrites("T_PeriodItemInfo", "DELETE");
    EXPECT_EQ(Ask(del, 0xD0)[10], 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PeriodItemInfo"), "1");
}

TEST_F(PeriodItemStorage, AShortInsertIsRefusedAndStoresNothing)
{
    Bytes f = Insert("Tess", 501, kNow + 3600);
    f.resize(63);
    f[1] = 63;
    peers.Clear();
    Dispatch(f);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PeriodItemInfo"), "0");
}

Bytes LuckyMany(const std::string& name, std::initializer_list<std::pair<uint16_t, uint64_t>> items,
                int claimed = -1)
{
    Bytes f = C1Frame(0xD0, static_cast<int>(24 + 24 * items.size()));
    f[3] = 0x24;
    PutLe<uint32_t>(f, 4, 4001);
    f[8] = static_cast<uint8_t>(claimed >= 0 ? claimed : static_cast<int>(items.size()));
    PutText(f, 9, name);
    size_t at = 24;
    for (const auto& [code, serial] : items)
    {
        PutLe<uint16_t>(f, at, code);
        PutLe<uint64_t>(f, at + 8, serial);
        PutLe<uint16_t>(f, at + 16, static_cast<uint16_t>(code + 1));
        at += 24;
    }
    return f;
}

Bytes LuckyList(const std::string& name)
{
    Bytes f = C1Frame(0xD0, 17);
    f[3] = 0x20;
    PutLe<uint16_t>(f, 4, 33);
    PutText(f, 6, name);
    return f;
}

TEST_F(PeriodItemStorage, LuckyItemsStoredTogetherAreListed)
{
    Dispatch(LuckyMany("Tess", {{0x1000, 71}, {0x1001, 72}}));
    Bytes expected = C2Frame(0xD4, 8 + 48);
    PutLe<uint16_t>(expected, 4, 33);
    expected[7] = 2;
    PutLe<uint16_t>(expected, 8, 0x1000);
    PutLe<int64_t>(expected, 16, 71);
    PutLe<uint16_t>(expected, 24, 0x1001);
    PutLe<uint16_t>(expected, 32, 0x1001);
    PutLe<int64_t>(expected, 40, 72);
    PutLe<uint16_t>(expected, 48, 0x1002);
    EXPECT_EQ(Ask(LuckyList("Tess"), 0xD4), expected);
    EXPECT_EQ(Ask(LuckyList("Nobody"), 0xD4), (Bytes{0xC2, 0, 8, 0xD4, 33, 0, 0, 0}));
}

TEST_F(PeriodItemStorage, AtMostFortyFiveLuckyItemsAreListed)
{
    Sql("INSERT INTO vyronline.T_LuckyItemInfo (UserGUID, Name, ItemCode, ItemSerial) "
        "SELECT 1, 'Tess', 5, s FROM generate_series(1, 50) s");
    Bytes answer = Ask(LuckyList("Tess"), 0xD4);
    ASSERT_EQ(answer.size(), 8u + 45 * 24);
    EXPECT_EQ(answer[7], 45);
}

TEST_F(PeriodItemStorage, ALuckyItemBatchIsStoredWholeOrNotAtAll)
{
    FailWrites("T_LuckyItemInfo", "INSERT", "NEW.ItemCode = 4098");
    Dispatch(LuckyMany("Tess", {{0x1000, 71}, {0x1002, 72}}));
    AllowWrites("T_LuckyItemInfo");
    // Three entries claimed, two carried: the frame is refused before anything is stored.
    Bytes shortFrame = LuckyMany("Tess", {{0x1000, 71}, {0x1001, 72}}, 3);
    Dispatch(shortFrame);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_LuckyItemInfo"), "0");
    EXPECT_EQ(log.Count("error-L2"), 1);
}
}
