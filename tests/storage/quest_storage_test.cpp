// The quest kill counters and the custom quest step of a character.
#include "ks_storage_fixture.h"

namespace
{
struct QuestStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({6, 7});
    }
    Bytes Load(const std::string& name = "Tess")
    {
        Bytes f = C1Frame(0x13, 18);
        PutLe<int32_t>(f, 4, 0x01020304);
        PutText(f, 8, name);
        return Ask(f, 0x14);
    }
    Bytes Step()
    {
        Bytes f = C1Frame(0xB8, 17);
        f[3] = 0x01;
        PutLe<uint16_t>(f, 4, 0x0102);
        PutText(f, 6, "Tess");
        return Ask(f, 0xB8);
    }
    void SaveStep(int32_t step)
    {
        Bytes f = C1Frame(0xB8, 24);
        f[3] = 0x02;
        PutText(f, 6, "Tess");
        PutLe<int32_t>(f, 20, step);
        Dispatch(f);
    }
};

TEST_F(QuestStorage, KillCountersAreSavedAndLoaded)
{
    Bytes none = Load();
    ASSERT_EQ(none.size(), 64u);
    EXPECT_EQ(Slice(none, 0, 20), (Bytes{0xC1, 64, 0x14, 0, 4, 3, 2, 1, 'T', 'e', 's', 's', 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(GetLe<int32_t>(none, 20 + 4 * static_cast<size_t>(i)), -1) << "value " << i;

    Bytes save = C1Frame(0x14, 64);
    PutText(save, 8, "Tess");
    for (int i = 0; i < 11; ++i)
        PutLe<int32_t>(save, 20 + 4 * static_cast<size_t>(i), 10 + i);
    Dispatch(save);
    Bytes loaded = Load();
    EXPECT_EQ(Slice(loaded, 20, 44), Slice(save, 20, 44));
    EXPECT_EQ(GetLe<int32_t>(Load("Ann"), 20), -1);
}

TEST_F(QuestStorage, AnEmptyNameRunsNothingAndIsAnsweredWithMinusOnes)
{
    Bytes answer = Load("");
    EXPECT_EQ(GetLe<int32_t>(answer, 20), -1);
    EXPECT_EQ(log.Count("[QuestUtil][] fail"), 1);
}

TEST_F(QuestStorage, TheCustomQuestStepIsReadAndUpdatedInOneRow)
{
    EXPECT_EQ(Step(), (Bytes{0xC1, 24, 0xB8, 0x01, 0x02, 0x01, 'T', 'e', 's', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0}));
    SaveStep(7);
    EXPECT_EQ(GetLe<int32_t>(Step(), 20), 7);
    SaveStep(8);
    EXPECT_EQ(GetLe<int32_t>(Step(), 20), 8);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.CustomQuest WHERE Name = 'Tess'"), "1");
}
}
