// The combo rule: a starter and two different follow-ups, each within 3 seconds; anything else breaks the chain.
#include "skills_fixture.h"
#include "world/data/combat/combo_attack.h"

namespace
{
class Combo : public SkillsTest
{
protected:
    struct Step
    {
        int afterMs;
        int skill; // 0 a normal attack
        int answer;
    };
    // Runs the steps for a user with the permission; the answers, in order.
    void Expect(const std::vector<Step>& steps, bool permission = true)
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
        u.lpUserData->Combo = ComboState{};
        u.lpUserData->Combo.Permission = permission ? 1 : 0;
        std::string trace;
        for (const Step& s : steps)
        {
            Advance(static_cast<uint64_t>(s.afterMs));
            EXPECT_EQ(gComboAttack.CheckComboStage(kFirstUser, s.skill), s.answer) << trace << s.skill;
            trace += std::to_string(s.skill) + " ";
        }
    }
};
} // namespace

TEST_F(Combo, AStarterAndTwoDifferentFollowUpsInTimeAreACombo)
{
    Expect({{0, 19, 0}, {2000, 41, 0}, {2000, 42, 1}});
    // After a combo the chain starts over.
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 42, 1}, {100, 41, 0}, {100, 42, 0}});
}

TEST_F(Combo, ChainsThatBreak)
{
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 41, 0}, {100, 42, 0}}); // the same follow-up twice
    Expect({{0, 19, 0}, {3500, 41, 0}, {100, 42, 0}});              // too late
    Expect({{0, 19, 0}, {3000, 41, 0}, {3000, 42, 1}});             // just in time
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 26, 0}, {100, 42, 0}}); // a skill of no stage
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 0, 0}, {100, 42, 0}});  // a normal attack
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 20, 0}, {100, 42, 0}, {100, 43, 1}}); // a starter starts anew
    Expect({{0, 41, 0}, {100, 42, 0}});                             // no starter
}

TEST_F(Combo, WithoutThePermissionNothingChanges)
{
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 42, 0}}, false);
    EXPECT_EQ(gObj[kFirstUser].lpUserData->Combo.Progress, -1);
    EXPECT_EQ(gObj[kFirstUser].lpUserData->Combo.FirstSkill, ComboState::kNone);
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    (void)m;
    EXPECT_EQ(gComboAttack.CheckComboStage(1, 19), 0);
}

TEST_F(Combo, SomeFollowUpsCountOnlyWhileTheTableMarksThemAsMasterSkills)
{
    struct Case
    {
        int skill;
        int stage;
    };
    // 330 is a master skill in the table, 331 an ordinary one.
    for (const Case& c : {Case{19, 0}, Case{631, 0}, Case{41, 1}, Case{723, 1}, Case{330, 1}, Case{331, -1},
                          Case{26, -1}, Case{800, -1}, Case{-1, -1}})
        EXPECT_EQ(gComboAttack.GetComboStage(c.skill), c.stage) << c.skill;
    Expect({{0, 19, 0}, {100, 41, 0}, {100, 330, 1}});
}

TEST_F(Combo, TheAttackResolutionSeesAndEndsARunningChain)
{
    Expect({{0, 19, 0}});
    EXPECT_TRUE(gComboAttack.IsChainRunning(kFirstUser));
    gComboAttack.ResetComboState(kFirstUser);
    EXPECT_FALSE(gComboAttack.IsChainRunning(kFirstUser));
    EXPECT_EQ(gComboAttack.CheckComboStage(kFirstUser, 41), 0);
    EXPECT_FALSE(gComboAttack.IsChainRunning(kTotal));
}
