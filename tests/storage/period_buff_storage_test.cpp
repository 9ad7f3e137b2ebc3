// Period buffs in the storage service: stored, answered one message each while they last, deleted once expired.
#include "ks_storage_fixture.h"
#include "platform/local_time.h"

namespace
{
constexpr int64_t kNow = 1700000000;

struct PeriodBuffStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PERIOD});
        platform::SetTimeForTest(kNow);
    }
    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        StorageDbFixture::TearDown();
    }

    void Insert(const std::string& name, int buff, int type1, int type2, int duration, int64_t expiry)
    {
        Bytes f = C1Frame(0xE4, 40);
        f[3] = 0x01;
        PutLe<uint16_t>(f, 4, 7);
        PutText(f, 6, name);
        PutLe<uint16_t>(f, 18, static_cast<uint16_t>(buff));
        f[20] = static_cast<uint8_t>(type1);
        f[21] = static_cast<uint8_t>(type2);
        PutLe<int32_t>(f, 24, duration);
        PutLe<int64_t>(f, 32, expiry);
        Dispatch(f);
    }
    void Delete(const std::string& name, int buff)
    {
        Bytes f = C1Frame(0xE4, 20);
        f[3] = 0x02;
        PutLe<uint16_t>(f, 6, static_cast<uint16_t>(buff));
        PutText(f, 8, name);
        Dispatch(f);
    }
    // The E4 03 answers to a select for the character, in the order they came.
    std::vector<Bytes> Select(const std::string& name, uint16_t index = 9)
    {
        Bytes f = C1Frame(0xE4, 18);
        f[3] = 0x03;
        PutLe<uint16_t>(f, 4, index);
        PutText(f, 6, name);
        peers.Clear();
        Dispatch(f);
        std::vector<Bytes> out;
        for (const auto& sent : peers.All())
            out.push_back(sent.bytes);
        return out;
    }
};
} // namespace

TEST_F(PeriodBuffStorage, LiveBuffsAreAnsweredOneEachAndExpiredOnesDeleted)
{
    Insert("Tess", 163, 9, 12, 3600, kNow + 3600);
    Insert("Tess", 164, 1, 0, 60, kNow - 1);
    Insert("Tess", 165, 3, 0, 60, kNow); // expires this very second: still answered
    Insert("Ann", 163, 9, 12, 3600, kNow + 3600);
    const std::vector<Bytes> answers = Select("Tess");
    ASSERT_EQ(answers.size(), 2u);
    const Bytes& first = answers[0];
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(Slice(first, 0, 6), (Bytes{0xC1, 32, 0xE4, 0x03, 9, 0}));
    EXPECT_EQ(GetText(first, 6, 11), "Tess");
    EXPECT_EQ(first[17], 1);
    EXPECT_EQ(GetLe<uint16_t>(first, 18), 163);
    EXPECT_EQ(first[20], 9);
    EXPECT_EQ(first[21], 12);
    EXPECT_EQ(GetLe<int64_t>(first, 24), kNow + 3600);
    EXPECT_EQ(GetLe<uint16_t>(answers[1], 18), 165);
    EXPECT_EQ(Sql("SELECT string_agg(BuffIndex::text, ',' ORDER BY BuffIndex) FROM vyronline.PeriodBuffInfo "
                  "WHERE Name = 'Tess'"),
              "163,165");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PeriodBuffInfo WHERE Name = 'Ann'"), "1");
}

TEST_F(PeriodBuffStorage, AStoredBuffIsReplacedByItsNextStoreAndGoneAfterItsDelete)
{
    Insert("Tess", 163, 9, 12, 3600, kNow + 3600);
    Insert("Tess", 163, 9, 12, 7200, kNow + 7200);
    std::vector<Bytes> answers = Select("Tess");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(GetLe<int64_t>(answers[0], 24), kNow + 7200);
    Delete("Tess", 163);
    EXPECT_TRUE(Select("Tess").empty());
    EXPECT_TRUE(Select("Nobody").empty());
}

TEST_F(PeriodBuffStorage, ExpiriesPast2038AreKeptWhole)
{
    const int64_t late = int64_t{1} << 33;
    Insert("Tess", 163, 9, 12, 3600, late);
    const std::vector<Bytes> answers = Select("Tess");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(GetLe<int64_t>(answers[0], 24), late);
}

TEST_F(PeriodBuffStorage, AShortSelectIsRefused)
{
    Bytes f = C1Frame(0xE4, 16);
    f[3] = 0x03;
    peers.Clear();
    Dispatch(f);
    EXPECT_TRUE(peers.All().empty());
}
