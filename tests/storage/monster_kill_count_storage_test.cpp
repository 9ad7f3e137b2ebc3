// The kill report of a world server: one kill of the class counted for the named character.
#include "ks_storage_fixture.h"

namespace
{
struct MonsterKillCountStorageTest : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({27});
    }
    // C1 14 FC: the killer's name field at 4 (10 bytes), the class at 16.
    static Bytes KillReport(const std::string& name, int32_t monsterClass)
    {
        Bytes f = C1Frame(0xFC, 20);
        PutText(f, 4, name);
        PutLe<int32_t>(f, 16, monsterClass);
        return f;
    }
};
} // namespace

TEST_F(MonsterKillCountStorageTest, EachReportCountsOneKillOfTheClassForTheCharacter)
{
    for (int i = 0; i < 3; ++i)
        Dispatch(KillReport("Aldric", 275));
    Dispatch(KillReport("Aldric", 13));
    Dispatch(KillReport("O'Brien", 275)); // a name is a value, never part of the statement
    EXPECT_EQ(Sql("SELECT string_agg(Name || ':' || MonsterClass || '=' || KillCount, ',' ORDER BY Name, MonsterClass) "
                  "FROM vyronline.Zolt_MonsterKillCount"),
              "Aldric:13=1,Aldric:275=3,O'Brien:275=1");
}
