// The castle's stored NPCs on a real database: the first creation (0x84) and the periodic store (0x89) replace
// the group's rows as one change, so a row the database refuses leaves the rows stored before.
#include "ks_storage_fixture.h"

namespace
{
struct NpcRow
{
    int32_t number, index, df, rg, maxHp, hp;
    uint8_t x, y, dir;
};

struct CastleNpcStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CASTLE_SIEGE});
        Sql("DELETE FROM vyronline.VyrCastle_NPC");
    }
    // The C2 request: group at 4, row count at 8, 28-byte rows from 12; the answer's result (C1 at 4).
    int32_t Replace(uint8_t head, uint16_t group, const std::vector<NpcRow>& rows)
    {
        Bytes f = C2Frame(head, static_cast<int>(12 + 28 * rows.size()));
        PutLe<uint16_t>(f, 4, group);
        PutLe<int32_t>(f, 8, static_cast<int32_t>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const NpcRow& r = rows[i];
            const size_t at = 12 + 28 * i;
            for (const auto& [offset, v] : std::initializer_list<std::pair<size_t, int32_t>>{
                     {0, r.number}, {4, r.index}, {8, r.df}, {12, r.rg}, {16, r.maxHp}, {20, r.hp}})
                PutLe<int32_t>(f, at + offset, v);
            f[at + 24] = r.x;
            f[at + 25] = r.y;
            f[at + 26] = r.dir;
        }
        const Bytes a = Ask(f, head);
        EXPECT_EQ(a.size(), 12u);
        EXPECT_EQ(a.size() >= 12 ? GetLe<uint16_t>(a, 8) : 0xFFFF, group);
        return a.size() >= 12 ? GetLe<int32_t>(a, 4) : -1;
    }
    std::string Stored(uint16_t group)
    {
        return Sql("SELECT coalesce(string_agg(NPC_NUMBER || '/' || NPC_INDEX || ':' || NPC_DF_LEVEL || ',' || "
                   "NPC_RG_LEVEL || ',' || NPC_MAXHP || ',' || NPC_HP || '@' || NPC_X || ',' || NPC_Y || ',' || "
                   "NPC_DIR, ' ' ORDER BY NPC_NUMBER, NPC_INDEX), '') FROM vyronline.VyrCastle_NPC WHERE "
                   "MAP_SVR_GROUP = " +
                   std::to_string(group));
    }
};

const std::vector<NpcRow> kFirstRows{{277, 1, 0, 0, 1000000, 1000000, 100, 120, 1},
                                     {283, 1, 1, 2, 800000, 700000, 90, 110, 3}};
const std::vector<NpcRow> kLaterRows{{277, 1, 2, 0, 2500000, 2400000, 100, 120, 1},
                                     {277, 2, 0, 0, 1000000, 900000, 130, 120, 1},
                                     {283, 3, 0, 0, 800000, 800000, 95, 112, 3}};
}

TEST_F(CastleNpcStorage, EachRequestReplacesTheGroupsRowsAndLeavesOtherGroups)
{
    for (const uint8_t head : {uint8_t{0x84}, uint8_t{0x89}})
    {
        SCOPED_TRACE(static_cast<int>(head));
        Sql("DELETE FROM vyronline.VyrCastle_NPC");
        Sql("INSERT INTO vyronline.VyrCastle_NPC VALUES (5, 277, 9, 0, 0, 10, 10, 1, 1, 1)");
        ASSERT_EQ(Replace(head, 2, kFirstRows), 1);
        EXPECT_EQ(Stored(2), "277/1:0,0,1000000,1000000@100,120,1 283/1:1,2,800000,700000@90,110,3");
        ASSERT_EQ(Replace(head, 2, kLaterRows), 1);
        EXPECT_EQ(Stored(2), "277/1:2,0,2500000,2400000@100,120,1 277/2:0,0,1000000,900000@130,120,1 "
                             "283/3:0,0,800000,800000@95,112,3");
        // A statue destroyed in the battle is left out of the next store and leaves storage with it.
        ASSERT_EQ(Replace(head, 2, {kLaterRows[0]}), 1);
        EXPECT_EQ(Stored(2), "277/1:2,0,2500000,2400000@100,120,1");
        EXPECT_EQ(Stored(5), "277/9:0,0,10,10@1,1,1");
    }
}

TEST_F(CastleNpcStorage, ARefusedRowLeavesTheStoredNpcsAsTheyWere)
{
    for (const uint8_t head : {uint8_t{0x84}, uint8_t{0x89}})
    {
        SCOPED_TRACE(static_cast<int>(head));
        Sql("DELETE FROM vyronline.VyrCastle_NPC");
        ASSERT_EQ(Replace(head, 2, kFirstRows), 1);
        const std::string before = Stored(2);
        // The third row of the new list fails: the delete and the first two rows go back with it.
        FailWrites("VyrCastle_NPC", "INSERT OR UPDATE", "NEW.NPC_INDEX = 3");
        EXPECT_EQ(Replace(head, 2, kLaterRows), 0);
        AllowWrites("VyrCastle_NPC");
        EXPECT_EQ(Stored(2), before);
    }
}

TEST_F(CastleNpcStorage, AListLongerThanItsFrameIsRefusedAndChangesNothing)
{
    ASSERT_EQ(Replace(0x89, 2, kFirstRows), 1);
    const std::string before = Stored(2);
    Bytes f = C2Frame(0x89, 12 + 28);
    PutLe<uint16_t>(f, 4, 2);
    PutLe<int32_t>(f, 8, 2); // two rows announced, one sent
    const Bytes a = Ask(f, 0x89);
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 0);
    EXPECT_EQ(Stored(2), before);
}

TEST_F(CastleNpcStorage, AnEmptyListClearsTheGroupAndOnlyTheUpdateCallsThatDone)
{
    for (const auto& [head, result] : {std::pair{uint8_t{0x84}, 0}, std::pair{uint8_t{0x89}, 1}})
    {
        SCOPED_TRACE(static_cast<int>(head));
        ASSERT_EQ(Replace(head, 2, kFirstRows), 1);
        EXPECT_EQ(Replace(head, 2, {}), result);
        EXPECT_EQ(Stored(2), "");
    }
}

TEST_F(CastleNpcStorage, EveryStoredNpcColumnComesBackInTheCastlesInitialData)
{
    const std::vector<NpcRow> rows{{277, 1, 2, 3, 2500001, 2400002, 101, 121, 4},
                                   {283, 7, 5, 6, 800003, 700004, 91, 111, 5}};
    ASSERT_EQ(Replace(0x89, 4, rows), 1);
    Bytes init = C1Frame(0x81, 12);
    PutLe<uint16_t>(init, 4, 4);
    PutLe<int32_t>(init, 8, 7);
    const Bytes a = Ask(init, 0x81);
    ASSERT_EQ(a.size(), 64u + 28 * rows.size());
    EXPECT_EQ(GetLe<int32_t>(a, 56), static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const NpcRow& r = rows[i];
        const size_t at = 64 + 28 * i;
        const std::pair<size_t, int32_t> columns[] = {{0, r.number}, {4, r.index}, {8, r.df},
                                                      {12, r.rg},    {16, r.maxHp}, {20, r.hp}};
        for (const auto& [offset, v] : columns)
            EXPECT_EQ(GetLe<int32_t>(a, at + offset), v) << offset;
        EXPECT_EQ(Slice(a, at + 24, 4), (Bytes{r.x, r.y, r.dir, 0}));
    }
}
