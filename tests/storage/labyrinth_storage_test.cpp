// The labyrinth progress of a character: the load's three results, a save with and without missions,
// and the updates of a mission and its reward.
#include "ks_storage_fixture.h"

namespace
{
struct LabyrinthStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({11});
    }
    static Bytes Character(uint8_t sub, int size)
    {
        Bytes f = C2Frame(0x77, size);
        f[4] = sub;
        PutText(f, 5, "acc1");
        PutText(f, 16, "Tess");
        PutLe<int32_t>(f, 28, 0x01020304);
        return f;
    }
    static Bytes Mission(uint8_t zone, uint8_t type)
    {
        Bytes m(32, 0);
        m[0] = zone;
        m[1] = type;
        PutLe<int32_t>(m, 4, 50);
        m[13] = 1;
        m[14] = 2;
        return m;
    }
    void Save(uint8_t clearState, const std::vector<Bytes>& missions)
    {
        Bytes f = Character(0x01, 264 + 32 * static_cast<int>(missions.size()));
        f[32] = 4;
        PutLe<uint16_t>(f, 34, 0x0203);
        f[36] = 5;
        f[37] = 6;
        Bytes visited = Pattern(200, 9);
        std::memcpy(f.data() + 38, visited.data(), visited.size());
        PutLe<int64_t>(f, 240, 9000000000LL);
        PutLe<int64_t>(f, 248, 77);
        PutLe<int32_t>(f, 256, 3);
        f[260] = clearState;
        f[261] = static_cast<uint8_t>(missions.size());
        for (size_t i = 0; i < missions.size(); ++i)
            std::memcpy(f.data() + 264 + 32 * i, missions[i].data(), 32);
        Dispatch(f);
    }
    Bytes Load() { return Ask(Character(0x00, 32), 0x77); }
};

TEST_F(LabyrinthStorage, ACharacterWithoutARowGetsResultOne)
{
    Bytes a = Load();
    ASSERT_EQ(a.size(), 248u);
    EXPECT_EQ(Slice(a, 0, 13), (Bytes{0xC2, 0, 248, 0x77, 0, 0, 0, 0, 4, 3, 2, 1, 1}));
}

TEST_F(LabyrinthStorage, AFirstSaveStoresTheStateWithoutMissions)
{
    Save(0, {});
    EXPECT_EQ(log.Count("[LABYRINTH] SaveLabyrinthInfo - btMissionCount: 0"), 1);
    Bytes a = Load();
    ASSERT_EQ(a.size(), 248u);
    EXPECT_EQ(a[12], 1) << "no missions while nothing is cleared";
    EXPECT_EQ(a[13], 4);
    EXPECT_EQ(GetLe<uint16_t>(a, 14), 0x0203);
    EXPECT_EQ(a[16], 5);
    EXPECT_EQ(a[17], 6);
    EXPECT_EQ(Slice(a, 18, 200), Pattern(200, 9));
    EXPECT_EQ(GetLe<int64_t>(a, 224), 9000000000LL);
    EXPECT_EQ(GetLe<int64_t>(a, 232), 77);
    EXPECT_EQ(GetLe<int32_t>(a, 240), 3);
    Save(1, {});
    EXPECT_EQ(Load()[12], 0) << "a cleared labyrinth without missions";
}

TEST_F(LabyrinthStorage, MissionsAreSavedLoadedAndUpdated)
{
    Save(0, {Mission(1, 2), Mission(2, 3), Mission(3, 4)});
    Bytes a = Load();
    ASSERT_EQ(a.size(), 344u);
    EXPECT_EQ(GetLe<uint16_t>(a, 1), 0x5801) << "the size is big-endian";
    EXPECT_EQ(a[12], 0);
    EXPECT_EQ(Slice(a, 248 + 32, 32), Mission(2, 3));

    Bytes update = Character(0x03, 64);
    Bytes m = Mission(2, 3);
    PutLe<int32_t>(m, 8, 33);
    m[12] = 1;
    PutLe<int32_t>(m, 16, 14);
    PutLe<int32_t>(m, 20, 250);
    PutLe<int32_t>(m, 24, 5);
    m[28] = 1;
    std::memcpy(update.data() + 32, m.data(), 32);
    Dispatch(update);
    EXPECT_EQ(Slice(Load(), 248 + 32, 32), m);

    Dispatch(Character(0x04, 27));
    EXPECT_EQ(Load().size(), 248u);
}

TEST_F(LabyrinthStorage, TheProcedureUpdateAndTheRunEnd)
{
    Bytes f = Character(0x02, 256);
    f[32] = 9;
    Bytes visited = Pattern(200, 4);
    std::memcpy(f.data() + 38, visited.data(), visited.size());
    Dispatch(f);
    Bytes end = Character(0x05, 37);
    PutLe<int32_t>(end, 32, 12);
    end[36] = 1;
    Dispatch(end);
    Bytes clearLog = Character(0x07, 36);
    PutLe<int32_t>(clearLog, 32, 600);
    Dispatch(clearLog);
    Bytes a = Load();
    EXPECT_EQ(a[13], 9);
    EXPECT_EQ(Slice(a, 18, 200), visited);
    EXPECT_EQ(GetLe<int32_t>(a, 240), 12);
    EXPECT_EQ(a[244], 1);
    EXPECT_EQ(Sql("SELECT Value FROM vyronline.T_LabyrinthClearLog"), "600");
}

TEST_F(LabyrinthStorage, ASaveWhoseMissionCannotBeStoredKeepsTheOldState)
{
    Save(0, {Mission(1, 2)});
    FailWrites("T_LabyrinthMissionInfo", "INSERT", "NEW.ZoneNumber = 9");
    Bytes f = Character(0x01, 264 + 64);
    f[32] = 8;
    f[261] = 2;
    Bytes first = Mission(3, 4);
    Bytes second = Mission(9, 9);
    std::memcpy(f.data() + 264, first.data(), 32);
    std::memcpy(f.data() + 296, second.data(), 32);
    Dispatch(f);
    EXPECT_EQ(log.Count("error-L3 : [LABYRINTH] SaveLabyrinthInfo, Fail Mission Insert Exec."), 1);
    Bytes a = Load();
    EXPECT_EQ(a[13], 4) << "the level of the save before";
    EXPECT_EQ(a.size(), 248u + 32) << "only the mission of the save before";
}
}
