// Skill targeting: the cell patterns of the pattern skills drawn on a grid, direction codes and sectors, the
// distance rules and the target rules of the area routines.
#include "skills_fixture.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use.h"

#include <set>

namespace
{
class Targeting : public SkillsTest
{
protected:
    static constexpr int kOrigin = 0;
    static constexpr int kCandidate = 1;
    static constexpr int kCentre = 120;

    // The offsets (dx, dy) within 6 cells that the pattern takes, by moving one candidate over the grid.
    std::set<std::pair<int, int>> Cells(int length, int type, int code)
    {
        Monster(kOrigin, 30, 0, kCentre, kCentre);
        OBJECT_DATA& c = Monster(kCandidate, 30, 0, kCentre, kCentre);
        std::set<std::pair<int, int>> cells;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
            {
                c.X = static_cast<int16_t>(kCentre + dx);
                c.Y = static_cast<int16_t>(kCentre + dy);
                if (CObjUseSkill::IsTargetInSkillPattern(kOrigin, kCandidate, length, type, code))
                    cells.insert({dx, dy});
            }
        return cells;
    }
    using Cells_ = std::set<std::pair<int, int>>;
};
} // namespace

TEST_F(Targeting, TheColumnAndTheRowReachTheWholeSeenAreaLessOneEndCell)
{
    Cells_ column;
    for (int dy = -6; dy <= 6; ++dy)
        if (dy != 0)
            column.insert({0, dy});
    EXPECT_EQ(Cells(1, 0, 3), column);
    Cells_ withoutTop = column;
    withoutTop.erase({0, 1});
    EXPECT_EQ(Cells(1, 0, 9), withoutTop);
    Cells_ row;
    for (int dx = -6; dx <= 6; ++dx)
        if (dx != 0)
            row.insert({dx, 0});
    row.erase({-2, 0});
    EXPECT_EQ(Cells(2, 1, 7), row);
}

TEST_F(Targeting, TheDiagonalsTakeNMinusOneCellsEachWay)
{
    EXPECT_EQ(Cells(2, 2, 1), (Cells_{{-1, 1}, {1, -1}}));
    EXPECT_EQ(Cells(1, 2, 1), Cells_{});
    EXPECT_EQ(Cells(3, 2, 8), (Cells_{{-1, 1}, {1, -1}, {2, -2}}));
    EXPECT_EQ(Cells(3, 3, 6), (Cells_{{-1, -1}, {1, 1}, {-2, -2}}));
}

TEST_F(Targeting, TheCircleIsASquareForSmallLengths)
{
    Cells_ square;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            square.insert({dx, dy});
    EXPECT_EQ(Cells(1, 6, 0), square);
    EXPECT_EQ(Cells(2, 6, 0).size(), 25u); // 5 x 5: the corners lie at 2.83, truncated to 2
}

TEST_F(Targeting, TheBandAndTheFanFollowTheirTables)
{
    EXPECT_EQ(Cells(1, 7, 2), (Cells_{{2, 0}, {4, 0}, {1, -1}, {3, -1}, {2, -2}, {1, -3}}));
    Cells_ fan;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = 0; dy <= 4; ++dy)
            fan.insert({dx, dy});
    fan.insert({-1, -1});
    fan.insert({0, -1});
    fan.insert({1, -1});
    EXPECT_EQ(Cells(1, 8, 9), fan);
    EXPECT_EQ(Cells(1, 5, 9), Cells_{}); // no such type
}

TEST_F(Targeting, TheOriginIsAlwaysInsideAndABadOriginNever)
{
    Monster(kOrigin, 30, 0, kCentre, kCentre);
    EXPECT_TRUE(CObjUseSkill::IsTargetInSkillPattern(kOrigin, kOrigin, 1, 5, 0));
    EXPECT_FALSE(CObjUseSkill::IsTargetInSkillPattern(kTotal, kOrigin, 1, 6, 0));
    EXPECT_FALSE(CObjUseSkill::IsTargetInSkillPattern(kOrigin, kTotal, 1, 6, 0));
}

TEST_F(Targeting, DirectionsFromSignsAndFromHeadingBytes)
{
    struct Case
    {
        int dx, dy, code;
    };
    for (const Case& c : {Case{0, -3, 1}, Case{2, -1, 2}, Case{5, 0, 3}, Case{1, 1, 6}, Case{0, 4, 9}, Case{-1, 2, 8},
                          Case{-3, 0, 7}, Case{-1, -1, 4}, Case{0, 0, 8}})
    {
        Monster(0, 30, 0, 100, 100);
        Monster(1, 30, 0, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(CObjUseSkill::GetDirectionCode(0, 1), c.code) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(CObjUseSkill::GetDirectionCode(0, kTotal), 0);
    struct Sector
    {
        int byte, sector, code;
    };
    for (const Sector& s : {Sector{0, 0, 1}, Sector{15, 0, 1}, Sector{16, 1, 2}, Sector{47, 1, 2}, Sector{48, 2, 3},
                            Sector{200, 6, 7}, Sector{239, 7, 4}, Sector{240, 0, 1}, Sector{255, 0, 1}})
    {
        EXPECT_EQ(CObjUseSkill::GetDirectionSector(s.byte), s.sector) << s.byte;
        EXPECT_EQ(CObjUseSkill::DirectionCodeOfByte(s.byte), s.code) << s.byte;
    }
}

TEST_F(Targeting, DistanceRules)
{
    // Skill 17 reaches 6 cells; skill 48's distance is 0, so it never passes, not even on the caster's own cell.
    EXPECT_TRUE(CObjUseSkill::CheckSkillRange(17, 0, 0, 6, 0));
    EXPECT_FALSE(CObjUseSkill::CheckSkillRange(17, 0, 0, 5, 4)); // 6.4
    EXPECT_FALSE(CObjUseSkill::CheckSkillRange(48, 3, 3, 3, 3));
    EXPECT_FALSE(CObjUseSkill::CheckSkillRange(800, 3, 3, 3, 3));
    EXPECT_TRUE(CObjUseSkill::IsWithinDistance6(0, 0, 6, 0));
    EXPECT_FALSE(CObjUseSkill::IsWithinDistance6(0, 0, 5, 4));
    EXPECT_EQ(CObjUseSkill::GetPointDistance(0, 0, 5, 4), 6);
    EXPECT_EQ(CObjUseSkill::GetPointDistance(2, 2, 2, 2), 0);
}

TEST_F(Targeting, AnglesPointAtTheTargetAndTheFrustumTurnsWithThem)
{
    OBJECT_DATA& k = Monster(0, 30, 0, 100, 100);
    struct Case
    {
        int dx, dy, angle;
    };
    // The formula's degrees (with the single-precision pi) fall just short of whole values and are truncated:
    // 179 for -y, 269 for +x, -44 + 360 for (+1, +1).
    for (const Case& c : {Case{0, 5, 0}, Case{-5, 0, 90}, Case{0, -5, 179}, Case{5, 0, 269}, Case{5, 5, 316}})
        EXPECT_EQ(SkillAngleToward(k, Monster(1, 30, 0, 100 + c.dx, 100 + c.dy)), c.angle) << c.dx << "," << c.dy;
    // The target-position byte: high nibble y, low nibble x, 8 the caster's own cell.
    EXPECT_EQ(SkillAngleFromTargetPos(0x8F), 269);
    EXPECT_EQ(SkillAngleFromTargetPos(0xF8), 0);
    SetSkillFrustum(0, 270, 1.5, 3);
    EXPECT_NE(gObjIsPointInFrustum(102, 100, 0), 0);
    EXPECT_EQ(gObjIsPointInFrustum(98, 100, 0), 0);
    CObjUseSkill::SetShapedFrustum(0, 64, 2, 4, 5, 0);
    EXPECT_NE(gObjIsPointInFrustum(97, 100, 0), 0); // byte 64 is 90 degrees: toward -x
    EXPECT_EQ(gObjIsPointInFrustum(103, 100, 0), 0);
}

TEST_F(Targeting, RuleAHitsMonstersAndOnlyThoseUsersAFightAllows)
{
    OBJECT_DATA& k = User(kFirstUser, "Tess", 0, 100, 100);
    OBJECT_DATA& other = User(kFirstUser + 1, "Ann", 0, 101, 100);
    OBJECT_DATA& monster = Monster(1, 30, 0, 102, 100);
    OBJECT_DATA& summon = Monster(2, 30, 0, 103, 100);
    summon.SummonIndex = kFirstUser + 1;
    OBJECT_DATA& npc = Monster(3, 240, 0, 104, 100, OBJ_NPC);
    OBJECT_DATA& gate = Monster(4, 679, 0, 105, 100, OBJ_NPC);
    EXPECT_TRUE(IsTargetRuleA(k, monster, OBJ_MONSTER, -1));
    EXPECT_FALSE(IsTargetRuleA(k, summon, OBJ_MONSTER, -1));
    EXPECT_FALSE(IsTargetRuleA(k, other, OBJ_USER, -1));
    EXPECT_TRUE(IsTargetRuleA(k, other, OBJ_USER, other.m_Index));
    k.DuelPartner = other.m_Index;
    EXPECT_TRUE(IsTargetRuleA(k, other, OBJ_USER, -1));
    EXPECT_FALSE(IsTargetRuleA(k, npc, OBJ_NPC, -1));
    EXPECT_TRUE(IsTargetRuleA(k, gate, OBJ_NPC, -1));
    monster.STATE = OBJ_STATE_CREATED;
    EXPECT_TRUE(IsTargetRuleA(k, monster, OBJ_MONSTER, -1));
    EXPECT_FALSE(IsTargetRuleAPresent(k, monster, OBJ_MONSTER, -1));
    EXPECT_FALSE(IsTargetRuleD(k, monster, OBJ_MONSTER, -1));
    EXPECT_FALSE(IsTargetRuleE(k, monster, -1));
    // Curses: anyone on an event map.
    k.DuelPartner = -1;
    EXPECT_FALSE(IsTargetRuleC(k, other, OBJ_USER, -1));
    k.MapNumber = 45;
    EXPECT_TRUE(IsTargetRuleC(k, other, OBJ_USER, -1));
    // A monster caster takes users by rule E.
    EXPECT_TRUE(IsTargetRuleE(monster, other, -1));
}

TEST_F(Targeting, TheAutomaticAttackTargetTest)
{
    OBJECT_DATA& k = User(kFirstUser, "Tess", 0, 100, 100);
    Monster(1, 30, 0, 101, 100);
    Monster(2, 105, 0, 101, 100);
    User(kFirstUser + 1, "Ann", 0, 102, 100);
    EXPECT_TRUE(CObjUseSkill::CheckSkillTarget(&k, 1, -1, OBJ_MONSTER));
    EXPECT_FALSE(CObjUseSkill::CheckSkillTarget(&k, 2, -1, OBJ_MONSTER)); // classes 100-110
    EXPECT_FALSE(CObjUseSkill::CheckSkillTarget(&k, 1, -1, OBJ_NPC));
    EXPECT_FALSE(CObjUseSkill::CheckSkillTarget(&k, kFirstUser + 1, -1, OBJ_USER));
    EXPECT_TRUE(CObjUseSkill::CheckSkillTarget(&k, kFirstUser + 1, kFirstUser + 1, OBJ_USER));
    gObj[1].Teleport = 1;
    EXPECT_FALSE(CObjUseSkill::CheckSkillTarget(&k, 1, -1, OBJ_MONSTER));
    EXPECT_FALSE(CObjUseSkill::CheckSkillTarget(&k, kTotal, -1, OBJ_MONSTER));
}
