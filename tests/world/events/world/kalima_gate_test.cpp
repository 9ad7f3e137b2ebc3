// The Kalima gates: who may open a gate of which level, the refusals, the next-map gate's maps and the removal
// that clears the summoner's gate.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/world/kalima_gate.h"

namespace
{
class KalimaGateTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        std::string rows;
        for (int cls = 152; cls <= 158; ++cls)
            rows += MonsterRow(cls, "Gate", "Level=\"" + std::to_string(cls) + "\"");
        LoadMonsters(rows);
    }
    OBJECT_DATA& Summoner(int level, int cls = 1, int map = 0)
    {
        OBJECT_DATA& o = User(kFirstUser, "Summoner", map, 150, 150);
        o.Level = static_cast<int16_t>(level);
        o.Class = static_cast<uint16_t>(cls);
        return o;
    }
};

TEST_F(KalimaGateTest, TheLevelBandDecidesTheGatesACharacterMayOpen)
{
    struct Case
    {
        int level;
        int cls;
        int band;
    };
    const Case cases[] = {{39, 1, -1}, {40, 1, 0}, {131, 1, 1}, {130, 1, 0}, {20, 3, 0},
                          {349, 1, 5}, {350, 6, 6}, {400, 0, 6}, {401, 0, -1}};
    for (const Case& c : cases)
    {
        Summoner(c.level, c.cls);
        EXPECT_EQ(CKalimaGate::GetUserKalimaLevel(kFirstUser), c.band) << c.level << "/" << c.cls;
    }
}

TEST_F(KalimaGateTest, AGateIsSummonedOnceAndItsRemovalClearsTheSummoner)
{
    OBJECT_DATA& o = Summoner(131);
    EXPECT_EQ(CKalimaGate::CreateKalimaGate(kFirstUser, 3, 150, 152), 0) << "level 131 opens levels 1 and 2 only";
    EXPECT_EQ(CKalimaGate::CreateKalimaGate(kFirstUser, 9, 150, 152), 0);
    ASSERT_EQ(CKalimaGate::CreateKalimaGate(kFirstUser, 2, 150, 152), 1);
    ASSERT_EQ(o.KalimaGateExist, 1);
    const int gate = o.KalimaGateIndex;
    EXPECT_EQ(gObj[gate].Class, 153);
    EXPECT_EQ(gObj[gate].Attribute, 52);
    EXPECT_EQ(gObj[gate].Level, 153);
    EXPECT_EQ(CKalimaGate::CreateKalimaGate(kFirstUser, 1, 150, 152), 0) << "one gate at a time";
    EXPECT_TRUE(Logged("Failed to Summon Kalima Gate - Already Have Gate"));
    int index = -1, count = -1;
    ASSERT_TRUE(CKalimaGate::GetKalimaGateInfo(kFirstUser, index, count));
    EXPECT_EQ(index, gate);
    EXPECT_EQ(CKalimaGate::DeleteKalimaGate(kFirstUser), 1);
    EXPECT_EQ(o.KalimaGateExist, 0);
    EXPECT_EQ(o.KalimaGateIndex, -1);
    EXPECT_EQ(gObj[gate].Connected, PLAYER_EMPTY);
    EXPECT_EQ(CKalimaGate::DeleteKalimaGate(-5, kFirstUser), 0);
}

TEST_F(KalimaGateTest, TheNextMapGateOpensOnlyOnTheFirstFiveKalimaMaps)
{
    Summoner(200);
    for (const int map : {29, 36, 0})
        EXPECT_EQ(CKalimaGate::CreateNextMapGate(kFirstUser, map, 10, 10), 0) << map;
    EXPECT_TRUE(Logged("Failed to Summon Kalima Gate (NextMap) - MapNumber Error : 29"));
}

TEST_F(KalimaGateTest, AGateVanishesWhenItsTimeIsOver)
{
    OBJECT_DATA& o = Summoner(60);
    ASSERT_EQ(CKalimaGate::CreateKalimaGate(kFirstUser, 1, 150, 152), 1);
    const int gate = o.KalimaGateIndex;
    Advance(170000);
    CKalimaGate::CheckGateVanish(gate);
    EXPECT_EQ(o.KalimaGateExist, 1);
    Advance(20000);
    CKalimaGate::CheckGateVanish(gate);
    EXPECT_EQ(o.KalimaGateExist, 0);
    EXPECT_TRUE(Logged("Kalima Gate Vanished - Time Out (SummonIndex:"));
}
}
