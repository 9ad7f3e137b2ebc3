// The unfinished mining record: stored, found at the next connection, deleted; every mode answered.
#include "ks_storage_fixture.h"

namespace
{
struct MineStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_MINE});
    }

    Bytes Modify(uint8_t mode, int size = 25)
    {
        Bytes f = C1Frame(0x4C, size);
        f[3] = 0x00;
        PutLe<uint16_t>(f, 4, 0x0102);
        PutText(f, 6, "Tess");
        PutLe<uint16_t>(f, 18, 3);
        PutLe<int32_t>(f, 20, 5);
        if (size > 24)
            f[24] = mode;
        return Ask(f, 0x4C);
    }
    Bytes Check()
    {
        Bytes f = C1Frame(0x4C, 17);
        f[3] = 0x01;
        PutLe<uint16_t>(f, 4, 0x0102);
        PutText(f, 6, "Tess");
        return Ask(f, 0x4C);
    }
};

TEST_F(MineStorage, AnAttemptIsStoredFoundAndDeleted)
{
    EXPECT_EQ(Check(), (Bytes{0xC1, 24, 0x4C, 0x01, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Modify(0), (Bytes{0xC1, 8, 0x4C, 0x00, 0x02, 0x01, 0, 1}));
    Bytes found = C1Frame(0x4C, 24);
    found[3] = 0x01;
    PutLe<uint16_t>(found, 4, 0x0102);
    found[6] = 1;
    PutText(found, 7, "Tess");
    PutLe<int16_t>(found, 18, 3);
    PutLe<int32_t>(found, 20, 5);
    EXPECT_EQ(Check(), found);
    EXPECT_EQ(Modify(2), (Bytes{0xC1, 8, 0x4C, 0x00, 0x02, 0x01, 2, 1})) << "an unknown mode runs nothing";
    EXPECT_EQ(Check()[6], 1);
    EXPECT_EQ(Modify(1), (Bytes{0xC1, 8, 0x4C, 0x00, 0x02, 0x01, 1, 1}));
    EXPECT_EQ(Check()[6], 0);
}

TEST_F(MineStorage, AShortModifyIsRefusedAndStoresNothing)
{
    EXPECT_TRUE(Modify(0, 24).empty());
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_MineSystem_UPTUserInfo"), "0");
}
}
