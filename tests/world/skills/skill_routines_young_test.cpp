// The routines of the two youngest classes and the pattern skills: the one-target barrages, the marks, the
// shaped frustums, the pentagram buffs and the patterns 723 to 739.
#include "routines_fixture.h"

#include "world/base/config_ardo.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"

namespace
{
struct BarrageCase
{
    const char* name;
    int skill;
    int dx; // the target monster's offset from the caster
    int hits;
    std::vector<int> announcedHits; // positions (0-based) of the hits that carry the skill-use flag
};

const BarrageCase kBarrages[] = {
    {"260 strikes four times, the first announced", 260, 1, 4, {0}},
    {"261 strikes twice, the first announced", 261, 2, 2, {0}},
    {"276 strikes twice, the last announced", 276, 3, 2, {1}},
    {"277 strikes four times, the last announced", 277, 3, 4, {3}},
    {"276 four cells away does nothing", 276, 4, 0, {}},
    {"260 at its reach does nothing (closer than the reach only)", 260, 3, 0, {}},
};
} // namespace

TEST_F(RoutinesTest, OneTargetBarragesStrikeTheirCountAndAnnounceOneHit)
{
    for (const BarrageCase& c : kBarrages)
    {
        SCOPED_TRACE(c.name);
        Caster(c.skill, 6);
        MonsterAt(0, c.dx, 0);
        Sees({0});
        // No debuff roll comes up.
        platform::srand(SeedWhere([](const std::function<int()>& next) { return next() % 100 >= 5; }));
        ClearSent();
        EXPECT_EQ(Target(Call(0)), 1);
        EXPECT_EQ(Struck().count(0), static_cast<size_t>(c.hits));
        std::vector<Announced> flagged;
        for (const Announced& a : Announcements())
            if (a.skill == c.skill && a.target == 0)
                flagged.push_back(a);
        // The announced hits, and the one the target road of 276 adds.
        const size_t extra = c.skill == 276 ? 1 : 0;
        EXPECT_EQ(flagged.size(), c.announcedHits.size() + extra);
    }
}

TEST_F(RoutinesTest, TheMonkBarrageLeavesItsDebuffOneTimeInTwenty)
{
    Caster(260, 6);
    OBJECT_DATA& m = MonsterAt(0, 1, 0);
    Sees({0});
    platform::srand(SeedWhere([](const std::function<int()>& next) { return next() % 100 < 5; }));
    Target(Call(0));
    int value = 0;
    ASSERT_TRUE(gObjGetBuffEffectValue(&m, 76, &value, nullptr));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(CObjUseSkill::SkillMonkBarrageJustOneTarget(kCaster, Slot(), 5000), 0);
    EXPECT_TRUE(Logged("[InvalidTargetIndex][SkillMonkBarrageJustOneTarget] Index :18 , AccountID : Kael"));
}

TEST_F(RoutinesTest, AnInvalidShiningPeakCasterIsLoggedWithoutReadingAnyObject)
{
    Caster(277, 7);
    EXPECT_EQ(CObjUseSkill::SkillShiningPeak(99999, Slot(), 0), 0);
    EXPECT_TRUE(Logged("[InvalidIndex][SkillShiningPeak] Index :99999, AccountID :  "));
    EXPECT_EQ(CObjUseSkill::SkillShiningPeak(kCaster, Slot(), -5), 0);
    EXPECT_TRUE(Logged("[InvalidTargetIndex][SkillShiningPeak] Index :18 , AccountID : Kael "));
}

TEST_F(RoutinesTest, TheMarksQueueOneStrikeEachAndTellTheCaster)
{
    OBJECT_DATA& k = Caster(263, 6);
    MonsterAt(0, 1, 0);
    MonsterAt(1, 2, 0);
    MonsterAt(2, 0, 3);
    MonsterAt(3, 6, 0); // beyond the reach of 5
    Sees({0, 1, 2, 3});
    EXPECT_TRUE(RunDurationRoutine(Call(0)));
    EXPECT_EQ(DelayedOf(), (std::vector<Queued>{{61, kCaster, 150, 263, 0}, {61, kCaster, 300, 263, 1},
                                                {61, kCaster, 450, 263, 2}}));
    EXPECT_EQ(k.lpUserData->RageTargetCount, 3);
    const auto marks = FramesTo(kCaster, 0xC3, 0x4B);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], (std::vector<uint8_t>{0xC3, 0x10, 0x4B, 0, 7, 1, 0, 0, 1, 0, 2, 0, 0x10, 0x27, 0x10, 0x27}));
    // A closing caster marks nothing.
    k.CloseCount = 3;
    std::fill(gObjDelayedMessages[kCaster], gObjDelayedMessages[kCaster] + MAX_OBJECT_DELAYED_MESSAGE,
              OBJECT_MESSAGE{});
    RunDurationRoutine(Call(0));
    EXPECT_TRUE(DelayedOf().empty());
}

TEST_F(RoutinesTest, TheDragonRoarStrikesEachTakenObjectFourTimesAroundItsTarget)
{
    Caster(264, 6);
    MonsterAt(0, 2, 0);
    MonsterAt(1, 4, 2);
    MonsterAt(2, 6, 0);
    Sees({0, 1, 2});
    EXPECT_TRUE(RunDurationRoutine(Call(0)));
    EXPECT_EQ(Struck(), (std::multiset<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(RunDurationRoutine(Call(-1)));
    EXPECT_TRUE(
        Logged("[InvalidTargetIndex][CObjUseSkill.UseSkill][AT_SKILL_DRAGON_ROAR] Index :18 , AccountID : Kael "));
}

TEST_F(RoutinesTest, TheNearTenTakesFourThenHalfAndStopsAfterTheTenth)
{
    Caster(279, 7);
    for (int i = 0; i < 12; ++i)
        MonsterAt(i, -2 + i % 4, -1 + i / 4);
    Sees({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // The fifth to tenth all draw an odd number.
    platform::srand(SeedWhere([](const std::function<int()>& next) {
        for (int i = 0; i < 6; ++i)
            if (next() % 2 != 1)
                return false;
        return true;
    }));
    EXPECT_TRUE(RunDurationRoutine(Call(0)));
    EXPECT_EQ(DelayedTargets(), (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RoutinesTest, TheObsidianShieldLeavesAStrongerOneAndShowsTheFailure)
{
    OBJECT_DATA& k = Caster(273, 7);
    k.Strength = 400;
    gConfigArdo.ObsidianConst = 20;
    gConfigArdo.ObsidianTimeConst = 120;
    ASSERT_TRUE(Add(k, 217, 92, 50, 0, 0, 60));
    ClearSent();
    Target(Call(kCaster));
    int value = 0;
    gObjGetBuffEffectValue(&k, 217, &value, nullptr);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 273, kCaster, false}}));
    gObjRemoveBuffEffect(&k, 217);
    ASSERT_TRUE(Add(k, 220, 0, 0, 0, 0, 60));
    Target(Call(kCaster));
    gObjGetBuffEffectValue(&k, 217, &value, nullptr);
    EXPECT_EQ(value, 20);
    EXPECT_FALSE(gObjHasBuffEffect(&k, 220)); // replaced
}

// Without a granting figure (0) the sweep still runs and buff 244 comes for 0 seconds; the durations the errtel
// grants, and a negative one, come with the cast from the pentagram figures.
TEST_F(RoutinesTest, ThePentagramSkillSweepsTheTypeOneBuffsButItsKeptOnes)
{
    OBJECT_DATA& k = Caster(721, 0);
    for (int buff : {1, 62, 120, 150, 18})
        ASSERT_TRUE(Add(k, buff));
    EXPECT_EQ(Target(Call(kCaster)), 1);
    EXPECT_EQ(Slots(k), (std::vector<int>{62, 120, 18, 244}));
}

namespace
{
struct PatternCase
{
    const char* name;
    int skill;
    Road road = Road::Duration;
    int dir;                                   // the direction byte on the duration road
    std::vector<std::pair<int, int>> monsters; // offsets of monsters 0.. from the caster; monster 0 is the target
    std::multiset<int> struck;
};

const PatternCase kPatterns[] = {
    {"723 with byte 200 (west) strikes the target's whole row three times", 723, Road::Duration, 200,
     {{3, 0}, {-4, 0}, {6, 0}, {3, 1}, {4, 1}},
     {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    {"723 on the target road follows the target's direction", 723, Road::Target, 0,
     {{0, 3}, {0, 5}, {1, 3}, {0, -2}},
     {0, 0, 0, 1, 1, 1, 3, 3, 3}},
    {"736 with code 9 (north) leaves what lies south of the caster", 736, Road::Duration, 130,
     {{0, 2}, {0, 5}, {0, -1}, {1, 3}, {0, 4}},
     {0, 0, 0, 1, 1, 1}},
    {"724 strikes five of the ring around the target", 724, Road::Duration, 0,
     {{3, 0}, {2, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}, {6, 0}},
     {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    {"727 strikes its target alone four times", 727, Road::Duration, 0, {{1, 1}, {1, 2}}, {0, 0, 0, 0}},
    {"731 fans out toward the target", 731, Road::Duration, 0, {{0, 3}, {1, 4}, {0, -2}}, {0, 0, 0, 1, 1, 1}},
    {"735 strikes the band of the target's direction", 735, Road::Duration, 0, {{3, 0}, {3, 1}, {4, 0}, {3, -2}},
     {0, 0, 0, 1, 1, 1, 2, 2, 2}},
};
} // namespace

TEST_F(RoutinesTest, PatternSkillsStrikeTheObjectsInsideTheirCellsUpToTheirCount)
{
    for (const PatternCase& c : kPatterns)
    {
        SCOPED_TRACE(c.name);
        Caster(c.skill, 0);
        OBJECT_DATA& k = gObj[kCaster];
        std::fill(k.WatcherList, k.WatcherList + MAX_VIEWPORT, VIEWPORT_ENTRY{});
        for (size_t i = 0; i < c.monsters.size(); ++i)
        {
            MonsterAt(static_cast<int>(i), c.monsters[i].first, c.monsters[i].second);
            k.WatcherList[i] = VIEWPORT_ENTRY{2, static_cast<int16_t>(i), OBJ_MONSTER};
        }
        ClearSent();
        const SkillCall call = Call(0, kX, kY, c.dir);
        if (c.road == Road::Target)
            Target(call);
        else
            RunDurationRoutine(call);
        EXPECT_EQ(Struck(), c.struck);
        ASSERT_FALSE(Announcements().empty());
        EXPECT_EQ(Announcements().front(), (Announced{kCaster, c.skill, 0, true}));
    }
}
