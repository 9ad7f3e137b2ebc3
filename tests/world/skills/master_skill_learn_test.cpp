// Learning master skills: the answer of every refusal, the rank and parent rules, the points a step costs and
// the levels it adds, the slot a learned skill takes, the answer's values and the master skill list.
#include "master_fixture.h"
#include "world/handlers/links/character_setup.h"

#include <cstring>

namespace
{
class MasterLearn : public MasterSkillsTest
{
protected:
    void SetUp() override
    {
        MasterSkillsTest::SetUp();
        // The knight's tree: rank 1 of tree 1 holds 356 and 326; rank 2 holds 360 (parent 356); rank 3 holds 363.
        Cell(1, 1, 1, 356, 1, 20);
        Cell(1, 1, 2, 326, 1, 20);
        Cell(1, 1, 5, 360, 1, 20, 356);
        Cell(1, 1, 9, 363, 1, 20);
        Cell(1, 0, 1, 320, 1, 3);
        Cell(1, 0, 6, 357, 2, 10);
        Cell(1, 2, 1, 330, 1, 20);
        Row(356, 3, 1);
        Row(320, 2.75f, 1);
        Row(330, 0, 0);
    }

    OBJECT_DATA& Knight()
    {
        OBJECT_DATA& u = Master(kFirstUser, 1, "Tess");
        Hold(u, 48, 0);
        return u;
    }

    static float FloatAt(const std::vector<uint8_t>& f, size_t at)
    {
        float v = 0;
        std::memcpy(&v, f.data() + at, sizeof(v));
        return v;
    }
    static int32_t IntAt(const std::vector<uint8_t>& f, size_t at)
    {
        int32_t v = 0;
        std::memcpy(&v, f.data() + at, sizeof(v));
        return v;
    }
};
} // namespace

TEST_F(MasterLearn, ALearnedSkillCostsItsPointsAndTheAnswerCarriesItsValues)
{
    OBJECT_DATA& u = Knight();
    const auto answer = Learn(kFirstUser, 356);
    ASSERT_EQ(answer.size(), 28u);
    EXPECT_EQ(answer[0], 0xC1);
    EXPECT_EQ(answer[1], 0x1C);
    EXPECT_EQ(answer[4], 1);
    EXPECT_EQ(answer[6] | (answer[7] << 8), 29);
    EXPECT_EQ(answer[8], 1);      // the cell's position in the window
    EXPECT_EQ(IntAt(answer, 12), 356);
    EXPECT_EQ(IntAt(answer, 16), 1);
    EXPECT_FLOAT_EQ(FloatAt(answer, 20), 3.0f);
    EXPECT_FLOAT_EQ(FloatAt(answer, 24), 4.0f);
    EXPECT_EQ(u.mlPoint, 29);
    EXPECT_EQ(u.MasterPointsSpent, 1);
    EXPECT_EQ(tree().GetSkillLevel(&u, 356), 1);
    // The brand's slot is left out of the client's list from now on.
    EXPECT_EQ(u.Magic[0].m_Skill, 48);
    EXPECT_EQ(u.Magic[0].m_Superseded, 1);
    EXPECT_TRUE(Logged("[MasterSkill] [Tess][Tess] Success - Add Magic List, Skill:356 Level:1 MLPoint:29"));

    // The next step raises the same slot.
    EXPECT_EQ(AnswerResult(Learn(kFirstUser, 356)), 1);
    EXPECT_EQ(tree().GetSkillLevel(&u, 356), 2);
    int slots = 0;
    for (int s = 0; s < MAX_MAGIC; ++s)
        slots += u.Magic[s].m_Skill == 356 ? 1 : 0;
    EXPECT_EQ(slots, 1);
}

TEST_F(MasterLearn, RefusalsAnswerTheirResultAndCostNothing)
{
    struct Case
    {
        const char* name;
        void (*prepare)(OBJECT_DATA& u);
        int skill;
        int result;
    };
    const Case cases[] = {
        {"trade window open", [](OBJECT_DATA& u) { u.m_IfState = {1, 0, 1, 0}; }, 900, 6},
        {"number past the table", [](OBJECT_DATA&) {}, 800, 3},
        {"below level 400", [](OBJECT_DATA& u) { u.Level = 399; }, 356, 2},
        {"first class change only", [](OBJECT_DATA& u) { u.ChangeUp = 1; }, 356, 2},
        {"an ordinary skill", [](OBJECT_DATA&) {}, 17, 4},
        {"a skill outside the class's trees", [](OBJECT_DATA& u) { u.Class = 0; }, 356, 4},
        {"too few points", [](OBJECT_DATA& u) { u.mlPoint = 0; }, 356, 4},
        {"the brand is not held", [](OBJECT_DATA& u) { u.Magic[0].Clear(); }, 356, 4},
        {"the parent below level 10", [](OBJECT_DATA& u) { Hold(u, 356, 9); }, 360, 4},
        {"at its highest level", [](OBJECT_DATA& u) { Hold(u, 320, 3); }, 320, 4},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Knight();
        c.prepare(u);
        const int points = u.mlPoint;
        const auto answer = Learn(kFirstUser, c.skill);
        ASSERT_EQ(answer.size(), 28u) << c.name;
        EXPECT_EQ(answer[4], c.result) << c.name;
        EXPECT_EQ(IntAt(answer, 12), -1) << c.name;
        EXPECT_EQ(u.mlPoint, points) << c.name;
        EXPECT_EQ(answer[6] | (answer[7] << 8), points) << c.name;
    }
}

TEST_F(MasterLearn, AUserNotInPlayIsToldAndARequestFromNoUserIsDropped)
{
    OBJECT_DATA& u = Knight();
    u.CloseCount = 3;
    EXPECT_EQ(AnswerResult(Learn(kFirstUser, 356)), 2);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x51).size(), 1u);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x51)[0], (std::vector<uint8_t>{0xC1, 0x04, 0x51, 0x03}));

    // A frame shorter than the request is refused with a line.
    ClearSent();
    const uint8_t shortFrame[6] = {0xC1, 0x06, 0xF3, 0x52, 0x64, 0x01};
    CGMasterSkillLearnRecv(shortFrame, sizeof(shortFrame), kFirstUser);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Logged("[CGMasterSkillLearnRecv] frame of 6 bytes is shorter than its 8"));
}

TEST_F(MasterLearn, AStepOfTwoPointsMakesLevelTwoWithoutTheRankRule)
{
    OBJECT_DATA& u = Knight();
    // 357 stands in rank 2 with nothing learned in rank 1; a step costs 2 and adds 2 levels.
    EXPECT_EQ(AnswerResult(Learn(kFirstUser, 357)), 1);
    EXPECT_EQ(tree().GetSkillLevel(&u, 357), 2);
    EXPECT_EQ(u.mlPoint, 28);
    EXPECT_EQ(AnswerResult(Learn(kFirstUser, 357)), 1);
    EXPECT_EQ(tree().GetSkillLevel(&u, 357), 4);
    EXPECT_EQ(u.mlPoint, 26);
    EXPECT_EQ(u.MasterPointsSpent, 4);
    // One slot holds it: a reset refunds what was spent, not more.
    tree().ResetMasterSkills(kFirstUser, 0);
    EXPECT_EQ(u.mlPoint, 30);
}

TEST_F(MasterLearn, TheRankBelowCountsItsLevelsCombinedBitByBit)
{
    Cell(1, 1, 6, 357, 2, 10); // a second skill of rank 2 in tree 1
    struct Case
    {
        int first;
        int second;
    };
    // 4 | 5 = 5 fails, 8 | 2 = 10 passes, 10 alone passes, 9 alone fails: the levels are not added.
    for (const Case& c : {Case{4, 5}, Case{8, 2}, Case{10, 0}, Case{9, 0}})
    {
        OBJECT_DATA& u = Knight();
        Hold(u, 360, c.first);
        if (c.second > 0)
            Hold(u, 357, c.second);
        Hold(u, 326, 10); // rank 1: it never counts for rank 3
        const int expected = (c.first | c.second) >= 10 ? 1 : 4;
        EXPECT_EQ(AnswerResult(Learn(kFirstUser, 363)), expected) << c.first << "/" << c.second;
    }
}

TEST_F(MasterLearn, TheLastLevelAnswersNoNextValue)
{
    OBJECT_DATA& u = Knight();
    Hold(u, 356, 19);
    const auto answer = Learn(kFirstUser, 356);
    ASSERT_EQ(AnswerResult(answer), 1);
    EXPECT_EQ(IntAt(answer, 16), 20);
    EXPECT_FLOAT_EQ(FloatAt(answer, 20), 22.0f);
    EXPECT_FLOAT_EQ(FloatAt(answer, 24), -1.0f);
    // A value of 0 reads -1 as well.
    const auto zero = Learn(kFirstUser, 330);
    ASSERT_EQ(AnswerResult(zero), 1);
    EXPECT_FLOAT_EQ(FloatAt(zero, 20), -1.0f);
    EXPECT_FLOAT_EQ(FloatAt(zero, 24), -1.0f);
}

TEST_F(MasterLearn, TheMasterSkillListNamesEveryMasterSlot)
{
    OBJECT_DATA& u = Knight();
    Hold(u, 356, 3);
    Hold(u, 17, 0);
    Hold(u, 330, 20);
    ClearSent();
    tree().GCMasterSkillListSend(kFirstUser);
    const auto frames = FramesTo(kFirstUser, 0xC2, 0xF3);
    ASSERT_EQ(frames.size(), 1u);
    const auto& f = frames[0];
    ASSERT_EQ(f.size(), 12u + 2 * 16u);
    EXPECT_EQ((f[1] << 8) | f[2], 44);
    EXPECT_EQ(f[4], 0x53);
    EXPECT_EQ(IntAt(f, 8), 2);
    EXPECT_EQ(f[12], 1);  // 356's position
    EXPECT_EQ(f[13], 3);  // its level
    EXPECT_FLOAT_EQ(FloatAt(f, 16), 5.0f);
    EXPECT_FLOAT_EQ(FloatAt(f, 20), 6.0f);
    EXPECT_EQ(f[28], 1);  // 330's position in tree 2
    EXPECT_EQ(f[29], 20);
    EXPECT_FLOAT_EQ(FloatAt(f, 32), -1.0f); // a value of 0
    EXPECT_FLOAT_EQ(FloatAt(f, 36), 0.0f);  // no level 21

    // A slot not in play is kicked instead.
    ClearSent();
    u.Connected = PLAYER_LOGGED;
    tree().GCMasterSkillListSend(kFirstUser);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0xF3).empty());
    EXPECT_FALSE(FramesTo(kFirstUser, 0xC1, 0xFA).empty());
}

TEST_F(MasterLearn, AddingChecksEnergyAndClassUnlessTheSetUpRestoresAList)
{
    OBJECT_DATA& u = Knight();
    u.Energy = 5; // the table's 20, less 10 for a knight, is more
    EXPECT_EQ(tree().AddMasterSkill(&u, 330, 1), -1);
    EXPECT_TRUE(Logged("error-L2: Skill energy not enough"));
    SkillEnergyCheck = 0;
    EXPECT_GE(tree().AddMasterSkill(&u, 330, 1), 0);
    SkillEnergyCheck = 1;
    // A wizard's skill is refused to the knight, not to a monster.
    u.Energy = 100;
    EXPECT_EQ(tree().AddMasterSkill(&u, 403, 1), -1);
    EXPECT_TRUE(Logged("error-L2: His class is not allowed to use the skill [ID: 403]"));
    OBJECT_DATA& m = Monster(1, 30, 0, 110, 110);
    m.Energy = 500;
    EXPECT_GE(tree().AddMasterSkill(&m, 403, 1), 0);
    // The same skill at the same level twice.
    EXPECT_EQ(tree().AddMasterSkill(&u, 330, 1), -1);
    EXPECT_TRUE(Logged("Same skill already exists 330 330"));
}
