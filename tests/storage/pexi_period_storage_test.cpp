// The companions' period records and conditions: stored, listed up to 102, updated, ended, and the
// conditions answered by slot.
#include "ks_storage_fixture.h"

namespace
{
struct PexiPeriodStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({4});
    }
    static Bytes Asking(uint8_t sub)
    {
        Bytes f = C1Frame(0x4E, 18);
        f[3] = sub;
        PutText(f, 4, "Tess");
        PutLe<uint16_t>(f, 16, 0x0102);
        return f;
    }
    void Insert(uint16_t item, uint64_t serial, int32_t expiry)
    {
        Bytes f = C1Frame(0x4E, 40);
        f[3] = 0x21;
        PutLe<uint16_t>(f, 4, 0x0102);
        PutText(f, 6, "Tess");
        PutLe<uint16_t>(f, 18, item);
        PutLe<uint64_t>(f, 24, serial);
        PutLe<int32_t>(f, 32, 3600);
        PutLe<int32_t>(f, 36, expiry);
        Dispatch(f);
    }
    Bytes Periods() { return Ask(Asking(0x20), 0x4E); }
};

TEST_F(PexiPeriodStorage, PeriodsAreStoredListedAndEnded)
{
    EXPECT_EQ(Periods(), (Bytes{0xC2, 0, 10, 0x4E, 0x20, 1, 0x02, 0x01, 0, 0}));
    Insert(6700, 0x1122334455667788ULL, 1900000000);
    Insert(6700, 0x1122334455667788ULL, 5);
    EXPECT_EQ(log.Count("[PexiSystem][Error][Insert][Result:1] [Tess] 6700 1432778632 3600 5"), 1)
        << "a second record of the item is refused";
    Bytes one = Periods();
    ASSERT_EQ(one.size(), 22u);
    EXPECT_EQ(one[8], 1);
    EXPECT_EQ(Slice(one, 10, 12), (Bytes{0x2C, 0x1A, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x00, 0xB3, 0x3F, 0x71}));

    Bytes end = C1Frame(0x4E, 28);
    end[3] = 0x22;
    PutText(end, 4, "Tess");
    PutLe<uint16_t>(end, 18, 6700);
    PutLe<uint32_t>(end, 20, 0x55667788);
    end[24] = 1;
    Dispatch(end);
    EXPECT_EQ(Periods()[8], 0) << "an expired record is gone";
    Dispatch(end);
    EXPECT_EQ(log.Count("[PexiSystem][Error][Update][Result:1] [Tess] 6700 1432778632 1"), 1);
}

TEST_F(PexiPeriodStorage, AListStopsAt102Records)
{
    Sql("INSERT INTO vyronline.T_PexiPeriod (Name, ItemType, Serial, ExpireDateConvert) SELECT 'Tess', 6700, s, s "
        "FROM generate_series(1, 105) s");
    Bytes list = Periods();
    EXPECT_EQ(list.size(), 10u + 102 * 12);
    EXPECT_EQ(list[8], 102);
}

TEST_F(PexiPeriodStorage, ConditionsComeBackInTheEntryOfTheirSlot)
{
    Bytes save = C1Frame(0x4E, 24);
    save[3] = 0x23;
    PutText(save, 4, "Tess");
    save[16] = 3;
    save[17] = 1;
    PutLe<uint16_t>(save, 18, 500);
    Dispatch(save);
    EXPECT_EQ(Ask(Asking(0x24), 0x4E), (Bytes{0xC1, 14, 0x4E, 0x24, 0x02, 0x01, 0, 0, 0, 0, 3, 1, 0xF4, 0x01}));
}

// Both equipped companions keep their progress: the two entries of a save are stored together or not at all,
// and come back in the entries of their slots.
TEST_F(PexiPeriodStorage, BothConditionEntriesAreStoredTogetherAndComeBack)
{
    const auto save = [this](uint8_t type0, uint16_t value0, uint8_t type1, uint16_t value1) {
        Bytes f = C1Frame(0x4E, 24);
        f[3] = 0x23;
        PutText(f, 4, "Tess");
        f[16] = type0;
        f[17] = 0;
        PutLe<uint16_t>(f, 18, value0);
        f[20] = type1;
        f[21] = 1;
        PutLe<uint16_t>(f, 22, value1);
        Dispatch(f);
    };
    save(3, 500, 5, 19);
    const Bytes both = {0xC1, 14, 0x4E, 0x24, 0x02, 0x01, 3, 0, 0xF4, 0x01, 5, 1, 19, 0};
    EXPECT_EQ(Ask(Asking(0x24), 0x4E), both);

    FailWrites("T_PexiConditionInfo", "INSERT OR UPDATE", "NEW.SlotIndex = 1");
    save(4, 700, 6, 20);
    AllowWrites("T_PexiConditionInfo");
    EXPECT_EQ(Ask(Asking(0x24), 0x4E), both) << "the first entry went back with the second";
}

TEST_F(PexiPeriodStorage, AFailingSubEquipmentStatementAnswersOne)
{
    Bytes open = C1Frame(0x4E, 32);
    open[3] = 0x00;
    PutText(open, 4, "acc1");
    PutText(open, 15, "Tess");
    EXPECT_EQ(Ask(open, 0x4E)[8], 0);
    FailWrites("T_PexiSubEquip", "UPDATE");
    EXPECT_EQ(Ask(open, 0x4E)[8], 1);
    EXPECT_EQ(log.Count("error-L3 : [PexiSystem] PexiInvenSubEquipOpen #1 [acc1][Tess]"), 1);
}
}
