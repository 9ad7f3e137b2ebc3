// A herd: its area, its members' spawn and respawn inside it, their help when one is hit, and its end.
#include "monster_fixture.h"

#include "world/monsters/monster_herd.h"
#include "world/objects/object_state.h"

#include <memory>

namespace
{
class MonsterHerdTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        LoadMonsters(MonsterRow(7, "Wolf") + MonsterRow(2, "Hound"));
    }
    // A configured, running herd of n wolves around (100, 100).
    std::unique_ptr<MonsterHerd> Pack(int n, int aggressive = 0, int mayRespawn = 1)
    {
        gObjMonsterCursor = 0; // the members take slots 0 to n - 1
        auto herd = std::make_unique<MonsterHerd>();
        EXPECT_EQ(herd->Configure(0, 3, 100, 100), 1);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(herd->SpawnMember(7, mayRespawn, aggressive), 1);
        EXPECT_EQ(herd->Begin(), 1);
        for (int i = 0; i < n; ++i)
            gObj[i].STATE = OBJ_STATE_PRESENT;
        return herd;
    }
};
} // namespace

TEST_F(MonsterHerdTest, TheAreaTakesOnlyValidValues)
{
    MonsterHerd herd;
    EXPECT_EQ(herd.SpawnMember(7, 1, 0), 0) << "not configured";
    ASSERT_TRUE(TerrainFile().Set(50, 50, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    struct Case
    {
        int map, radius, x, y, result;
    };
    for (const Case& c : {Case{117, 3, 10, 10, 0}, Case{0, 16, 10, 10, 0}, Case{0, 3, 255, 10, 0},
                          Case{0, 3, 50, 50, 0}, Case{0, 3, 10, 10, 1}})
        EXPECT_EQ(herd.Configure(c.map, c.radius, c.x, c.y), c.result) << c.map << " " << c.radius << " " << c.x;
    for (const auto& [radius, expected] : {std::pair{10, 10}, std::pair{20, 10}, std::pair{-1, 10}, std::pair{0, 0}})
    {
        herd.SetRange(radius);
        EXPECT_EQ(herd.Radius(), expected) << radius;
    }
    EXPECT_EQ(herd.MoveCenter(50, 50), 0) << "a safe-zone centre is ignored";
    EXPECT_EQ(herd.MoveCenter(60, 60), 1);
    uint8_t x = 0;
    uint8_t y = 0;
    ASSERT_EQ(herd.GetCenter(x, y), 1);
    EXPECT_EQ(x, 60);
}

TEST_F(MonsterHerdTest, RadiusZeroSpawnsOnTheCentreOnlyWhileItIsOpen)
{
    MonsterHerd herd;
    ASSERT_EQ(herd.Configure(0, 0, 100, 100), 1);
    EXPECT_EQ(herd.SpawnMember(99, 1, 0), 0) << "a class the list lacks";
    EXPECT_EQ(gObj[0].Connected, PLAYER_EMPTY) << "no slot is kept for it";
    gObjMonsterCursor = 0;
    ASSERT_EQ(herd.SpawnMember(7, 1, 0), 1);
    const OBJECT_DATA& member = gObj[0];
    EXPECT_EQ(member.X, 100);
    EXPECT_EQ(member.Y, 100);
    EXPECT_EQ(member.PosNum, -1);
    EXPECT_EQ(member.IsInHerd, 1);
    EXPECT_EQ(member.RegenDelay, 1000);
    EXPECT_EQ(herd.SpawnMember(7, 1, 0), 0) << "the member stands on the centre now";
    herd.End();
}

TEST_F(MonsterHerdTest, AHitMemberCallsIdleMembersMoreOftenThanBusyOnes)
{
    auto herd = Pack(4);
    OBJECT_DATA& attacker = User(kFirstUser, "hunter", 0, 104, 100);
    int idleCalled = 0;
    int busyCalled = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        for (int i = 1; i < 4; ++i)
        {
            gObj[i].TargetNumber = static_cast<int16_t>(i == 3 ? kFirstUser + 1 : -1);
            gObjMonsterSetMood(gObj[i], MONSTER_MOOD_IDLE, 0);
        }
        User(kFirstUser + 1, "other", 0, 90, 90);
        herd->OnMemberHit(&gObj[0], attacker.m_Index);
        idleCalled += (gObj[1].TargetNumber == kFirstUser) + (gObj[2].TargetNumber == kFirstUser);
        busyCalled += gObj[3].TargetNumber == kFirstUser;
    }
    EXPECT_NEAR(idleCalled / 600.0, 0.7, 0.08);
    EXPECT_NEAR(busyCalled / 300.0, 0.3, 0.08);
    EXPECT_EQ(gObjMonsterMood(gObj[1]) == MONSTER_MOOD_CHASING, gObj[1].TargetNumber == kFirstUser);
    herd->End();
}

TEST_F(MonsterHerdTest, APassiveMemberNeverStartsAFightButJoinsOne)
{
    auto herd = Pack(2, 0);
    User(kFirstUser, "walker", 0, 101, 100);
    SeeEachOther(0, kFirstUser);
    SeeEachOther(1, kFirstUser);
    for (int i = 0; i < 20; ++i)
        herd->MemberTick(&gObj[1]);
    EXPECT_EQ(gObj[1].TargetNumber, -1);
    herd->End();

    auto aggressive = Pack(1, 1);
    SeeEachOther(0, kFirstUser);
    aggressive->MemberTick(&gObj[0]);
    EXPECT_EQ(gObj[0].TargetNumber, kFirstUser) << "an aggressive member attacks on sight";
    aggressive->End();
}

TEST_F(MonsterHerdTest, DeadMembersComeBackInsideTheAreaUnlessTheyMayNot)
{
    auto herd = Pack(2, 0, 1);
    auto once = std::make_unique<MonsterHerd>();
    ASSERT_EQ(once->Configure(0, 3, 150, 150), 1);
    ASSERT_EQ(once->SpawnMember(7, 0, 0), 1);
    for (int i : {0, 2})
    {
        OBJECT_DATA& m = gObj[i];
        m.Live = 0;
        m.STATE = OBJ_STATE_DYING;
        m.DieRegen = DIE_REGEN_WAITING;
        m.DieTick = Now();
    }
    Advance(1000 + 1001);
    gObjStateTimerPass();
    EXPECT_EQ(gObj[0].Live, 1);
    EXPECT_EQ(gObj[0].STATE, OBJ_STATE_CREATED);
    EXPECT_LE(std::abs(gObj[0].X - 100), 3);
    EXPECT_LE(std::abs(gObj[0].Y - 100), 3);
    EXPECT_EQ(gObj[2].Live, 0) << "a member that may not respawn stays dead";
    once->End();
    herd->End();
}

TEST_F(MonsterHerdTest, EndDeletesTheMembersAndAHerdThatGoesLetsItsMembersGo)
{
    auto herd = Pack(3);
    herd->End();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY);
    EXPECT_EQ(herd->MemberCount(), 0u);
    herd->End();
    EXPECT_FALSE(herd->IsActive());

    auto gone = Pack(2);
    gone.reset();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(gObj[i].IsInHerd, 0) << "no member keeps a link to a herd that is gone";
        EXPECT_EQ(gObj[i].Herd, nullptr);
    }
}

TEST_F(MonsterHerdTest, AReloadOfTheMonstersLeavesTheNewcomersToTheHerdsEnd)
{
    auto herd = Pack(3);
    const std::vector<int> newcomers = ReloadMonsterRange(2);
    ASSERT_EQ(newcomers.size(), 4u);
    herd->End();
    EXPECT_TRUE(AllInPlay(newcomers, 2)) << "the slots the herd once held are others' now";
    // A herd started again on those slots owns its new members only.
    ReloadMonsterRange(2);
    gObjDel(1);
    gObjMonsterCursor = 1;
    auto again = Pack(0);
    gObjMonsterCursor = 1;
    ASSERT_EQ(again->SpawnMember(7, 1, 0), 1);
    again->End();
    EXPECT_EQ(gObj[1].Connected, PLAYER_EMPTY);
    EXPECT_TRUE(AllInPlay({0, 2, 3}, 2));
}
