// Episode-quest progress: saved record by record in one transaction with its three binary blocks, loaded
// back (answered under head F6) with the blocks read from the procedure's output parameters.
#include "ks_storage_fixture.h"

namespace
{
struct Record
{
    int episode;
    int questSwitch;
    int16_t state;
    uint8_t seed; // the blocks' bytes
};

Bytes RecordBytes(const Record& r)
{
    Bytes b(40, 0);
    PutLe<uint32_t>(b, 0, static_cast<uint32_t>(r.episode * 65536 + r.questSwitch));
    PutLe<int16_t>(b, 4, r.state);
    for (int i = 0; i < 15; ++i)
        b[static_cast<size_t>(6 + i)] = static_cast<uint8_t>(r.seed + i);
    PutLe<int64_t>(b, 24, 1700000000 + r.episode);
    PutLe<int64_t>(b, 32, 1800000000 + r.episode);
    return b;
}

struct QuestExpStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_QUEST_EXP});
    }

    void Save(const std::vector<Record>& records, int claimed = -1)
    {
        Bytes f = C2Frame(0xF6, static_cast<int>(16 + 40 * records.size()));
        f[4] = static_cast<uint8_t>(claimed >= 0 ? claimed : static_cast<int>(records.size()));
        PutText(f, 5, "Tess");
        for (size_t i = 0; i < records.size(); ++i)
        {
            Bytes r = RecordBytes(records[i]);
            std::memcpy(f.data() + 16 + 40 * i, r.data(), r.size());
        }
        Dispatch(f);
    }
    Bytes Load(const std::string& name = "Tess")
    {
        Bytes f = C1Frame(0xF7, 19);
        PutLe<int32_t>(f, 4, 321);
        PutText(f, 8, name);
        return Ask(f, 0xF6);
    }
    std::string Stored()
    {
        return Sql("SELECT string_agg(Episode::text, ',' ORDER BY Episode) FROM vyronline.T_QuestExpInfo");
    }
};

TEST_F(QuestExpStorage, SavedRecordsLoadBackWithTheirBlocks)
{
    Save({{1, 4, 2, 0x10}, {25, 0, 1, 0x20}, {3, 256, 1, 0x30}, {2, 255, -1, 0x40}});
    EXPECT_EQ(Stored(), "1,2") << "episode 25 and quest switch 256 are skipped";

    Bytes expected = C2Frame(0xF6, 12 + 80);
    expected[4] = 2;
    PutLe<int32_t>(expected, 8, 321);
    Bytes first = RecordBytes({1, 4, 2, 0x10});
    Bytes second = RecordBytes({2, 255, -1, 0x40});
    std::memcpy(expected.data() + 12, first.data(), 40);
    std::memcpy(expected.data() + 52, second.data(), 40);
    EXPECT_EQ(Load(), expected);
    EXPECT_EQ(Load("Nobody"), (Bytes{0xC2, 0, 12, 0xF6, 0, 0, 0, 0, 0x41, 1, 0, 0}));
}

TEST_F(QuestExpStorage, ASaveOfMoreThanTwentyFiveRecordsStoresNothing)
{
    std::vector<Record> records;
    for (int i = 0; i < 26; ++i)
        records.push_back({i % 21, i, 1, 0});
    Save(records);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_QuestExpInfo"), "0");
    records.pop_back();
    Save(records);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_QuestExpInfo"), "21");
}

TEST_F(QuestExpStorage, ASaveThatFailsKeepsNoneOfItsRecords)
{
    FailWrites("T_QuestExpInfo", "INSERT", "NEW.Episode = 3");
    Save({{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}});
    AllowWrites("T_QuestExpInfo");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_QuestExpInfo"), "0");
    Save({{1, 1, 1, 1}, {2, 1, 1, 1}}, 3); // three claimed, two carried
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_QuestExpInfo"), "0");
    EXPECT_EQ(log.Count("error-L2"), 1);
}

TEST_F(QuestExpStorage, ALoadAnswersEveryValidEpisodeUpToTwentyFour)
{
    Sql("INSERT INTO vyronline.T_QuestExpInfo (Name, Episode, QuestSwitch) SELECT 'Tess', e, 1 "
        "FROM generate_series(0, 24) e");
    Sql("INSERT INTO vyronline.T_QuestExpInfo (Name, Episode, QuestSwitch) VALUES ('Tess', 30, 1)");
    Sql("UPDATE vyronline.T_QuestExpInfo SET QuestSwitch = 300 WHERE Episode = 0");
    Bytes answer = Load();
    ASSERT_EQ(answer.size(), 12u + 24 * 40);
    EXPECT_EQ(answer[4], 24);
    EXPECT_EQ(GetLe<uint32_t>(answer, 12), 1u * 65536 + 1);
    EXPECT_EQ(GetLe<uint32_t>(answer, 12 + 23 * 40), 24u * 65536 + 1) << "episodes 21-24 come back";
    EXPECT_EQ(Slice(answer, 12 + 6, 15), Bytes(15, 0)) << "NULL blocks stay zero";
}
}
