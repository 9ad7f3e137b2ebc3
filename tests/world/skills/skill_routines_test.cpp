// The area routines of the ordinary skills over a small field: for each routine the objects it reaches under its
// target rule and shape, whether they are struck now or later, and what it announces.
#include "routines_fixture.h"

#include "world/skills/skill_hit_box.h"

namespace
{
// The field every case starts from (offsets from the caster at (120, 120)):
//   0 monster (+1, 0)   1 monster (+2, +1)   2 monster (+3, 0)   3 monster (+5, +5)
//   4 NPC of class 240 (+1, +1)   5 a user's summon (0, +1)   6 a gate of class 678 (-2, 0)
//   the caster's fellow user Bren (-1, 0), in no duel.
constexpr int kBren = 19; // the user slot after the caster's

struct AreaCase
{
    const char* name;
    int skill;
    Road road;
    int target;
    int dx; // the point on the duration road, from the caster
    int dy;
    std::multiset<int> struck;  // hit now, each as often as listed
    std::multiset<int> delayed; // hit later
    int delay;                  // the delay of every delayed hit (-1: drawn at random)
};

const AreaCase kAreaCases[] = {
    {"41 strikes rule-A objects within its reach now", 41, Road::Duration, 0, 0, 0, {0, 1, 6}, {}, 0},
    {"42 queues the same objects for 500 ms", 42, Road::Duration, 0, 0, 0, {}, {0, 1, 6}, 500},
    {"39 strikes around its point", 39, Road::Duration, 0, 3, 0, {0, 1, 2}, {}, 0},
    {"38 strikes within three cells of its point later", 38, Road::Duration, 0, 3, 0, {}, {0, 1, 2}, -1},
    {"223 keeps a square of two cells and leaves the gates", 223, Road::Duration, 0, 0, 0, {}, {0, 1}, 1000},
    {"224 without a valid target does nothing", 224, Road::Duration, -1, 0, 0, {}, {}, 0},
    {"230 reaches six cells, gates too", 230, Road::Duration, 0, 0, 0, {}, {0, 1, 2, 6}, 300},
    {"232 keeps the objects closer than three to its point", 232, Road::Duration, 0, 2, 0, {}, {0, 1, 2}, 400},
    {"221 curses the monsters within six cells", 221, Road::Duration, 0, 0, 0, {}, {0, 1, 2}, 700},
    {"214 strikes its target alone", 214, Road::Duration, 1, 0, 0, {}, {1}, 700},
    {"61 strikes its target now and its neighbours later", 61, Road::Target, 0, 0, 0, {0}, {1, 2}, -1},
};
} // namespace

TEST_F(RoutinesTest, AreaRoutinesReachTheObjectsOfTheirRuleAndShape)
{
    for (const AreaCase& c : kAreaCases)
    {
        SCOPED_TRACE(c.name);
        Caster(c.skill, 1);
        MonsterAt(0, 1, 0);
        MonsterAt(1, 2, 1);
        MonsterAt(2, 3, 0);
        MonsterAt(3, 5, 5);
        MonsterAt(4, 1, 1, 240, OBJ_NPC);
        UserAt(kBren, "Bren", -1, 0);
        MonsterAt(5, 0, 1).SummonIndex = kBren;
        MonsterAt(6, -2, 0, 678, OBJ_NPC);
        Sees({0, 1, 2, 3, 4, 5, 6, kBren});
        ClearSent();
        const SkillCall call = Call(c.target, kX + c.dx, kY + c.dy);
        if (c.road == Road::Target)
            EXPECT_EQ(Target(call), 1);
        else
            EXPECT_TRUE(RunDurationRoutine(call));
        EXPECT_EQ(Struck(), c.struck);
        EXPECT_EQ(DelayedTargets(), c.delayed);
        for (const Queued& q : DelayedOf())
        {
            EXPECT_EQ(q.code, c.skill == 76 ? 53 : 50);
            EXPECT_EQ(q.skill, c.skill);
            if (c.delay >= 0)
            {
                EXPECT_EQ(q.delay, c.delay);
            }
        }
    }
}

TEST_F(RoutinesTest, DrawnDelaysStayInsideTheirRange)
{
    // Skill 61 draws 500 + (r * 17) % 300 and skill 38 r % 500: never negative, never past their bound.
    Caster(61, 1);
    gObj[kCaster].Magic[1].Fill(38, 0);
    MonsterAt(0, 1, 0);
    MonsterAt(1, 2, 0);
    Sees({0, 1});
    for (int cast = 0; cast < 30; ++cast)
    {
        Target(Call(0));
        RunDurationRoutine(SkillCall{kCaster, 0, &gObj[kCaster].Magic[1], 0, kX, kY, 0, 0});
    }
    ASSERT_EQ(DelayedOf().size(), 90u);
    for (const Queued& q : DelayedOf())
    {
        const auto [low, high] = q.skill == 61 ? std::pair{500, 800} : std::pair{0, 500};
        EXPECT_GE(q.delay, low) << q.skill;
        EXPECT_LT(q.delay, high) << q.skill;
    }
}

TEST_F(RoutinesTest, SkillFiveTakesItsTargetAndFourMoreWithMessage53)
{
    Caster(76, 1);
    for (int i = 0; i < 7; ++i)
        MonsterAt(i, 1 + i % 3, i / 3);
    Sees({0, 1, 2, 3, 4, 5, 6});
    RunDurationRoutine(Call(6));
    // Five are queued in list order, then only the target: 0-4 and 6.
    EXPECT_EQ(DelayedTargets(), (std::multiset<int>{0, 1, 2, 3, 4, 6}));
    for (const Queued& q : DelayedOf())
        EXPECT_EQ((std::pair{q.code, q.delay}), (std::pair{53, 300}));
    gObj[kCaster].Level = 299;
    std::fill(gObjDelayedMessages[kCaster], gObjDelayedMessages[kCaster] + MAX_OBJECT_DELAYED_MESSAGE,
              OBJECT_MESSAGE{});
    RunDurationRoutine(Call(6));
    EXPECT_TRUE(DelayedOf().empty());
}
