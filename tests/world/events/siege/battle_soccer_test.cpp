#include "world/events/siege/battle_soccer.h"

#include "tests/world/objects/world_objects_fixture.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

class BattleSoccerTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        CreateBattleSoccerGround();
    }
    void TearDown() override
    {
        DeleteBattleSoccerGround();
        WorldObjectsTest::TearDown();
    }
};

TEST_F(BattleSoccerTest, TheGoalLinesScoreAndTheCellsBesideThemDoNot)
{
    struct Case
    {
        int x;
        int y;
        int side;
    };
    const Case cases[] = {{60, 139, 0}, {64, 140, 0}, {62, 181, 1}, {64, 182, 1}, {59, 140, -1},
                          {65, 181, -1}, {62, 141, -1}, {62, 160, -1}};
    for (const Case& c : cases)
    {
        OBJECT_DATA& ball = Monster(0, 200, 6, c.x, c.y);
        EXPECT_EQ(CBattleSoccer::BallGoalSide(&ball), c.side) << c.x << "," << c.y;
    }
}

TEST_F(BattleSoccerTest, AGoalScoresForTheOtherSideAndOnlyGroundZeroCounts)
{
    GUILD_DATA lions{};
    GUILD_DATA wolves{};
    std::strcpy(lions.Name, "Lions");
    std::strcpy(wolves.Name, "Wolves");
    lions.WarType = wolves.WarType = 1;
    lions.WarState = wolves.WarState = 1;
    lions.TargetGuild = &wolves;
    wolves.TargetGuild = &lions;
    ASSERT_TRUE(StartBattleSoccerMatch(&lions, &wolves));
    EXPECT_FALSE(StartBattleSoccerMatch(&lions, &wolves)) << "the ground is taken";
    EXPECT_EQ(CBattleSoccer::ScoreGoal(1, 1), 0) << "ground 1 does not exist";
    EXPECT_EQ(CBattleSoccer::ScoreGoal(0, 1), 1);
    EXPECT_EQ(lions.PlayScore, 20) << "a ball in goal 2 scores for team 1";
    EXPECT_EQ(wolves.PlayScore, 0);
    SetBattleGroundState(0, 0);
    EXPECT_EQ(BattleSoccerGroundState(), 0);
    EXPECT_EQ(CBattleSoccer::ScoreGoal(0, 0), 0) << "no guild on a free ground";
}

TEST_F(BattleSoccerTest, TheRandomStartCellLiesOnTheFieldAndTheFieldHoldsTheGround)
{
    for (int i = 0; i < 200; ++i)
    {
        int16_t x = 0, y = 0;
        GetBattleGroundRandomPosition(0, x, y);
        ASSERT_TRUE(x >= 54 && x <= 69 && y >= 141 && y <= 179) << x << "," << y;
    }
    int16_t x = 7, y = 7;
    GetBattleGroundRandomPosition(1, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(GetBattleGroundIndex(&User(kFirstUser, "Ann", 6, 54, 180)), 0);
    EXPECT_EQ(GetBattleGroundIndex(&User(kFirstUser, "Ann", 6, 53, 150)), -1);
}
