// Pentagram jewels: written several at once or one by one, listed per jewel place, deleted.
#include "ks_storage_fixture.h"

namespace
{
Bytes Jewel(uint8_t place, uint8_t index, uint8_t seed)
{
    Bytes j(17, 0);
    j[0] = place;
    j[1] = index;
    j[2] = static_cast<uint8_t>(seed + 1); // main attribute
    j[3] = 12;                             // item type
    PutLe<uint16_t>(j, 4, static_cast<uint16_t>(200 + seed));
    j[6] = 3;
    for (int k = 0; k < 10; ++k)
        j[static_cast<size_t>(7 + k)] = static_cast<uint8_t>(seed + 10 + k);
    return j;
}

struct PentagramStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PENTAGRAM});
    }

    void Write(uint8_t place, const std::vector<Bytes>& jewels, int claimed = -1)
    {
        Bytes f = C1Frame(0xE1, static_cast<int>(36 + 17 * jewels.size()));
        PutLe<uint32_t>(f, 8, 4001);
        PutText(f, 12, "acc1");
        PutText(f, 23, "Tess");
        f[34] = place;
        f[35] = static_cast<uint8_t>(claimed >= 0 ? claimed : static_cast<int>(jewels.size()));
        for (size_t i = 0; i < jewels.size(); ++i)
            std::memcpy(f.data() + 36 + 17 * i, jewels[i].data(), 17);
        Dispatch(f);
    }
    Bytes List(uint8_t place)
    {
        Bytes f = C1Frame(0xE0, 38);
        PutLe<uint32_t>(f, 4, 55);
        f[8] = place;
        PutLe<uint32_t>(f, 12, 4001);
        PutText(f, 16, "acc1");
        PutText(f, 27, "Tess");
        return Ask(f, 0xE0);
    }
    std::string Count() { return Sql("SELECT count(*) FROM vyronline.T_PentagramInfo"); }
};

TEST_F(PentagramStorage, JewelsAreListedWithThePlaceAskedFor)
{
    Write(1, {Jewel(9, 0, 1), Jewel(9, 4, 2)}); // byte 0 of a written record is not the place
    Bytes one = C1Frame(0xE3, 47);
    PutLe<uint32_t>(one, 4, 4001);
    PutText(one, 8, "acc1");
    PutText(one, 19, "Tess");
    Bytes third = Jewel(2, 1, 3);
    std::memcpy(one.data() + 30, third.data(), 17);
    Dispatch(one);

    Bytes expected = C2Frame(0xE0, 13 + 34);
    expected[4] = 2;
    PutLe<uint32_t>(expected, 5, 55);
    PutLe<uint32_t>(expected, 9, 1);
    Bytes a = Jewel(1, 0, 1), b = Jewel(1, 4, 2);
    std::memcpy(expected.data() + 13, a.data(), 17);
    std::memcpy(expected.data() + 30, b.data(), 17);
    EXPECT_EQ(List(1), expected);
    EXPECT_EQ(GetLe<uint16_t>(List(2), 13 + 4), 203);

    Bytes del = C1Frame(0xE2, 32);
    PutLe<uint32_t>(del, 4, 4001);
    PutText(del, 8, "acc1");
    PutText(del, 19, "Tess");
    del[30] = 1;
    del[31] = 4;
    Dispatch(del);
    EXPECT_EQ(List(1)[4], 1);
    EXPECT_EQ(List(7), (Bytes{0xC2, 0, 13, 0xE0, 0, 55, 0, 0, 0, 7, 0, 0, 0}));
}

TEST_F(PentagramStorage, AWriteIsStoredWholeOrNotAtAll)
{
    Write(1, {});
    EXPECT_EQ(Count(), "0");
    FailWrites("T_PentagramInfo", "INSERT", "NEW.JewelIndex = 4");
    Write(1, {Jewel(1, 0, 1), Jewel(1, 4, 2)});
    AllowWrites("T_PentagramInfo");
    EXPECT_EQ(Count(), "0");
    Write(1, {Jewel(1, 0, 1)}, 2); // two claimed, one carried
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(log.Count("error-L2"), 1);
}
}
