// Item serials, pet levels and the crywolf states on a real database.
#include "ks_storage_fixture.h"

namespace
{
struct PetAndCrywolfStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PET_ITEM, KS_CONN_CRYWOLF});
        ASSERT_EQ(serials.Connect(settings.VyrOnlineDB.c_str(), settings.User.c_str(), ""), 1);
    }
    uint64_t NewSerial(uint8_t head)
    {
        Bytes f = C1Frame(head, 40);
        PutLe<uint16_t>(f, 8, 6660);
        Bytes a = Ask(f, 0x52);
        EXPECT_EQ(a.size(), 48u);
        return a.size() == 48 ? GetLe<uint64_t>(a, 8) : 0;
    }
    Bytes Levels(std::vector<uint64_t> serialList, uint16_t battlefield = 0, uint16_t group = 0)
    {
        Bytes f = C2Frame(0x56, static_cast<int>(24 + 16 * serialList.size()));
        PutText(f, 4, "test1");
        PutLe<uint16_t>(f, 16, 0x0A0B);
        f[18] = 1;
        f[19] = static_cast<uint8_t>(serialList.size());
        PutLe<uint16_t>(f, 20, battlefield);
        PutLe<uint16_t>(f, 22, group);
        for (size_t i = 0; i < serialList.size(); ++i)
        {
            f[24 + 16 * i] = static_cast<uint8_t>(12 + i);
            PutLe<uint64_t>(f, 24 + 16 * i + 8, serialList[i]);
        }
        return Ask(f, 0x56);
    }
    void SaveLevel(uint64_t serial, uint8_t level, int64_t exp, uint16_t battlefield = 0, uint16_t group = 0)
    {
        Bytes f = C2Frame(0x57, 10 + 24);
        f[4] = 1;
        PutLe<uint16_t>(f, 6, battlefield);
        PutLe<uint16_t>(f, 8, group);
        PutLe<uint64_t>(f, 10, serial);
        f[18] = level;
        PutLe<int64_t>(f, 26, exp);
        Dispatch(f);
    }
};
}

TEST_F(PetAndCrywolfStorage, SerialsComeFromTheDatabaseAndAPetSerialLeavesALevelOneRow)
{
    uint64_t a = NewSerial(0x52);
    uint64_t b = NewSerial(0x52);
    EXPECT_EQ(b, a + 1);
    uint64_t pet = NewSerial(0x55);
    EXPECT_EQ(pet, b + 1);
    EXPECT_EQ(Sql("SELECT Pet_Level || ',' || Pet_Exp FROM vyronline.T_PetItem_Info WHERE ItemSerial = " +
                  std::to_string(pet)),
              "1,0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PetItem_Info"), "1");
}

TEST_F(PetAndCrywolfStorage, PetLevelsRoundTripAndAnUnknownSerialGetsARow)
{
    SaveLevel(5000, 9, 0); // no row yet: nothing to update
    Bytes a = Levels({5000});
    ASSERT_EQ(a.size(), 20u + 32u);
    EXPECT_EQ(GetText(a, 4, 10), "test1");
    EXPECT_EQ(GetLe<uint16_t>(a, 16), 0x0A0B);
    EXPECT_EQ(a[18], 1);
    EXPECT_EQ(a[19], 1);
    EXPECT_EQ(a[20], 12);
    EXPECT_EQ(GetLe<uint64_t>(a, 28), 5000u);
    EXPECT_EQ(a[36], 1);
    EXPECT_EQ(GetLe<int64_t>(a, 44), 0);

    SaveLevel(5000, 37, 123456789012LL);
    a = Levels({7000, 5000});
    ASSERT_EQ(a.size(), 20u + 64u);
    EXPECT_EQ(GetLe<uint64_t>(a, 20 + 32 + 8), 5000u);
    EXPECT_EQ(a[20 + 32 + 16], 37);
    EXPECT_EQ(GetLe<int64_t>(a, 20 + 32 + 24), 123456789012LL);
    EXPECT_EQ(Levels({}).size(), 20u);
}

TEST_F(PetAndCrywolfStorage, TheBattlefieldKeepsOnePetRecordPerServerGroup)
{
    SaveLevel(800, 20, 2000, 1, 1);
    SaveLevel(800, 30, 3000, 1, 2);
    Bytes g1 = Levels({800}, 1, 1);
    Bytes g2 = Levels({800}, 1, 2);
    Bytes g3 = Levels({800}, 1, 3);
    EXPECT_EQ(g1[36], 20);
    EXPECT_EQ(g2[36], 30);
    EXPECT_EQ(g3[36], 1); // a new record for the third group
    EXPECT_EQ(GetLe<int64_t>(g2, 44), 3000);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PetItem_Info"), "0");
}

TEST_F(PetAndCrywolfStorage, CrywolfStatesAreStoredPerGroup)
{
    auto load = [&](uint16_t group) {
        Bytes f = C1Frame(0xB1, 6);
        PutLe<uint16_t>(f, 4, group);
        return Ask(f, 0xB1);
    };
    EXPECT_EQ(load(4), (Bytes{0xC1, 12, 0xB1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Bytes save = C1Frame(0xB2, 16);
    PutLe<uint16_t>(save, 4, 4);
    PutLe<int32_t>(save, 8, 3);
    PutLe<int32_t>(save, 12, 1);
    EXPECT_EQ(Ask(save, 0xB2), (Bytes{0xC1, 4, 0xB2, 1}));
    EXPECT_EQ(Ask(save, 0xB2), (Bytes{0xC1, 4, 0xB2, 1})); // the same values again: still ran
    EXPECT_EQ(load(4), (Bytes{0xC1, 12, 0xB1, 1, 3, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(load(5)[3], 0);
}
