// The side effects of skill hits and the timed skill areas with their wave.
#include "routines_fixture.h"

#include "world/objects/buff_operations.h"
#include "world/skills/continuous_effect_attack.h"
#include "world/skills/skill_hit_effects.h"

namespace
{
struct SleepCase
{
    const char* name;
    bool userTarget;
    int energy;
    int targetLevel;
    int protectingBuff; // 0 none
    int heldSleep;      // the first value of a sleep already on the target, 0 none
    bool rollWins;
    int seconds;        // the sleep given, 0 none
    bool missShown;     // the 0-damage result
    bool failureShown;  // the skill-use message of 219 with the failure flag
};

const SleepCase kSleeps[] = {
    {"a monster sleeps energy / 100 - level / 20 + 5 seconds", false, 300, 10, 0, 0, true, 8, false, false},
    {"a lost roll shows a miss", false, 300, 10, 0, 0, false, 0, true, false},
    {"too short a sleep shows a miss even after a won roll", false, 1000, 500, 0, 0, true, 0, true, false},
    {"a longer sleep stays and the failure is shown", false, 0, 20, 0, 5, true, 0, false, true},
    {"a user sleeps by the level difference and energy", true, 740, 100, 0, 0, true, 9, false, false},
    {"buff 165 protects: nothing at all", false, 300, 10, 165, 0, true, 0, false, false},
    {"buff 134 protects too", true, 300, 10, 134, 0, true, 0, false, false},
};
} // namespace

TEST_F(RoutinesTest, TheSleepOfASkillHitFollowsItsChanceAndLength)
{
    for (const SleepCase& c : kSleeps)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = Caster(219, 5);
        a.Energy = static_cast<uint16_t>(c.energy);
        OBJECT_DATA& t = c.userTarget ? UserAt(kCaster + 1, "Bren", 1, 0) : MonsterAt(0, 1, 0);
        t.Level = static_cast<int16_t>(c.targetLevel);
        if (c.protectingBuff != 0)
        {
            ASSERT_TRUE(Add(t, c.protectingBuff));
        }
        if (c.heldSleep != 0)
        {
            ASSERT_TRUE(Add(t, 72, 25, c.heldSleep, 0, 0, 30));
        }
        const int chance = c.userTarget ? c.energy / 37 + 15 : c.energy / 30 + 20;
        platform::srand(
            SeedWhere([&](const std::function<int()>& next) { return (chance >= next() % 100) == c.rollWins; }));
        ClearSent();
        gObjApplySkillHitEffects(&a, &t, Slot());
        int value = 0;
        const bool slept = c.heldSleep == 0 && gObjGetBuffEffectValue(&t, 72, &value, nullptr);
        EXPECT_EQ(slept ? value : 0, c.seconds);
        EXPECT_EQ(FramesTo(kCaster, 0xC1, 0xDF).size(), c.missShown ? 1u : 0u);
        const std::vector<Announced> shown = Announcements();
        EXPECT_EQ(shown.size(), c.failureShown ? 1u : 0u);
        if (c.failureShown && !shown.empty())
        {
            EXPECT_EQ(shown[0], (Announced{kCaster, 219, t.m_Index, false}));
        }
    }
}

TEST_F(RoutinesTest, AStunSkillWithoutAMasterValueRollsNothing)
{
    OBJECT_DATA& a = Caster(394, 1);
    OBJECT_DATA& t = MonsterAt(0, 1, 0);
    platform::srand(7);
    gObjApplySkillHitEffects(&a, &t, Slot());
    EXPECT_FALSE(gObjHasBuffEffect(&t, 61));
    const int next = platform::rand();
    platform::srand(7);
    EXPECT_EQ(next, platform::rand()); // no number of the sequence was drawn
}

class EffectAreaTest : public RoutinesTest
{
protected:
    void SetUp() override
    {
        RoutinesTest::SetUp();
        manager_ = CContinuousEffectAttackManager{};
    }
    // The monster caster on (kX, kY) with a square polygon of 10 cells around it, facing the direction.
    OBJECT_DATA& AreaCaster(int dir)
    {
        OBJECT_DATA& m = MonsterAt(0, 0, 0, 500);
        m.Dir = static_cast<uint8_t>(dir);
        const int xs[4] = {kX - 10, kX + 10, kX + 10, kX - 10};
        const int ys[4] = {kY + 10, kY + 10, kY - 10, kY - 10};
        for (int i = 0; i < 4; ++i)
        {
            m.DirFrustumX[i] = xs[i];
            m.DirFrustumY[i] = ys[i];
        }
        return m;
    }
    void Pass(int slot)
    {
        manager_.CheckUsers(slot);
        manager_.AddUsers(slot);
        manager_.Tick(slot);
    }
    size_t HitsOn(int user) { return FramesTo(user, 0xC1, 0xDF).size(); }

    CContinuousEffectAttackManager manager_;
};

TEST_F(EffectAreaTest, AnAreaTakesTheUsersInsideItsPolygonOnItsMapOnly)
{
    OBJECT_DATA& m = AreaCaster(3);
    UserAt(kCaster, "In", 5, -5);
    UserAt(kCaster + 1, "Out", 11, 0);
    OBJECT_DATA& away = UserAt(kCaster + 2, "Away", 1, 1);
    away.MapNumber = 1;
    manager_.StartEffect(&m);
    const CEffectAttackInfo& a = manager_.Areas[0];
    ASSERT_EQ(a.Active, 1);
    EXPECT_EQ((std::pair{int{a.CenterX}, int{a.CenterY}}), (std::pair{kX, kY}));
    EXPECT_EQ(a.Users[0].Index, kCaster);
    EXPECT_EQ(a.Users[1].State, 0);
    EXPECT_FALSE(a.IsInArea(1, kX, kY));
    EXPECT_TRUE(a.IsInArea(0, kX - 10, kY + 10));
    // A user who walks out is dropped on the next pass.
    gObj[kCaster].X = kX + 12;
    manager_.CheckUsers(0);
    EXPECT_EQ(a.Users[0].State, 0);
}

TEST_F(EffectAreaTest, TheWaveRunsOutwardAndHitsAUserAtMostTwiceATick)
{
    OBJECT_DATA& m = AreaCaster(2); // even: the wave runs along the diagonals
    OBJECT_DATA& centre = UserAt(kCaster, "Centre", 0, 0);
    UserAt(kCaster + 1, "Diagonal", 3, 2); // beside (X + 2, Y + 2)
    UserAt(kCaster + 2, "Axis", 3, 0);     // two cells from every diagonal point of the third tick
    manager_.StartEffect(&m);
    ClearSent();
    Pass(0); // tick 0: all four points on the centre
    EXPECT_EQ(HitsOn(kCaster), 2u);
    EXPECT_TRUE(gObjHasBuffEffect(&centre, 231));
    EXPECT_EQ(HitsOn(kCaster + 1), 0u);
    Pass(0); // tick 1
    ClearSent();
    Pass(0); // tick 2: (X +- 2, Y +- 2)
    EXPECT_EQ(HitsOn(kCaster + 1), 1u);
    EXPECT_EQ(HitsOn(kCaster + 2), 0u);
    EXPECT_EQ(HitsOn(kCaster), 0u);
}

TEST_F(EffectAreaTest, AnAreaClosesOnItsNinthTickWithOrWithoutUsers)
{
    OBJECT_DATA& m = AreaCaster(1);
    UserAt(kCaster, "In", 1, 0);
    manager_.StartEffect(&m);
    gObj[kCaster].MapNumber = 5;
    manager_.CheckUsers(0);
    // Nobody stands in the second area: it still closes, so its slot comes free.
    m.X = kX + 1;
    manager_.StartEffect(&m);
    ASSERT_EQ(manager_.Areas[1].Active, 1);
    for (int tick = 0; tick < 8; ++tick)
    {
        Pass(0);
        Pass(1);
    }
    EXPECT_EQ(manager_.Areas[0].Active, 1);
    EXPECT_EQ(manager_.Areas[1].Active, 1);
    Pass(0);
    Pass(1);
    EXPECT_EQ(manager_.Areas[0].Active, 0);
    EXPECT_EQ(manager_.Areas[1].Active, 0);
    // Seven open areas leave the eighth out.
    for (int i = 0; i < 8; ++i)
        manager_.StartEffect(&m);
    EXPECT_TRUE(std::all_of(std::begin(manager_.Areas), std::end(manager_.Areas),
                            [](const CEffectAttackInfo& a) { return a.Active == 1; }));
    manager_.Tick(7); // a slot past the last does nothing
}
