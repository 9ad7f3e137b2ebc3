// The strikes with rules of their own: the charged nova, the chain lightning, the area at a point with its
// limits, the pulsed area, the castle skills, the summons and the fire-scream explosion.
#include "routines_fixture.h"

#include "world/base/config_ardo.h"
#include "world/objects/object_messages.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/skills/skill_addition_info.h"

TEST_F(RoutinesTest, TheNovaChargesOnceAndItsReleaseQueuesTheObjectsInReach)
{
    OBJECT_DATA& k = Caster(40, 0);
    MonsterAt(0, 1, 0);
    MonsterAt(1, 3, 0);
    MonsterAt(2, 4, 0);
    Sees({0, 1, 2});
    EXPECT_EQ(SkillNova(Call(0)), 0);
    EXPECT_TRUE(Logged("[Kael][Kael] Nova skill didn't cast"));
    EXPECT_TRUE(DelayedOf().empty());

    EXPECT_EQ(SkillNova(Call(58)), 1);
    EXPECT_EQ(k.lpUserData->DrainSkillA.Active, 1);
    EXPECT_EQ(SkillNova(Call(58)), 0);
    EXPECT_TRUE(Logged("[Kael][Kael] Nova skill already casted"));

    ClearSent();
    EXPECT_EQ(SkillNova(Call(0)), 1);
    EXPECT_EQ(k.lpUserData->DrainSkillA.Active, 0);
    EXPECT_EQ(DelayedOf(), (std::vector<Queued>{{50, 0, 600, 40, 0}, {50, 1, 600, 40, 0}}));
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 40, kCaster, true}}));
}

TEST_F(RoutinesTest, TheChainLightningLinksTheTargetAndItsNeighboursOrStrikesTheTargetThreeTimes)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> others; // offsets of monsters 1, 2, ... from the target at (+2, 0)
        int t2;
        int t3;
    };
    const Case cases[] = {
        {"alone: the target three times", {}, 0, 0},
        {"a neighbour, then one two cells off: the walk stops at it", {{1, 0}, {2, 2}}, 1, 2},
        {"the target is its own neighbour: one two cells off then ends the walk", {{-2, 2}, {0, 1}}, 0, 1},
        {"only one two cells off: the second link stays on the target", {{2, 0}}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Caster(215, 5);
        MonsterAt(0, 2, 0);
        std::vector<int> seen = {0};
        for (size_t i = 0; i < c.others.size(); ++i)
        {
            MonsterAt(static_cast<int>(i) + 1, 2 + c.others[i].first, c.others[i].second);
            seen.push_back(static_cast<int>(i) + 1);
        }
        OBJECT_DATA& k = gObj[kCaster];
        std::fill(k.WatcherList, k.WatcherList + MAX_VIEWPORT, VIEWPORT_ENTRY{});
        for (size_t i = 0; i < seen.size(); ++i)
            k.WatcherList[i] = VIEWPORT_ENTRY{2, static_cast<int16_t>(seen[i]), OBJ_MONSTER};
        ClearSent();
        EXPECT_TRUE(RunDurationRoutine(Call(0)));
        const auto chain = FramesTo(kCaster, 0xC1, 0xBF);
        ASSERT_EQ(chain.size(), 1u);
        EXPECT_EQ(chain[0], (std::vector<uint8_t>{0xC1, 0x10, 0xBF, 0x0A, 0, 215, kCaster, 0, 3, 0, 0, 0,
                                                  static_cast<uint8_t>(c.t2), 0, static_cast<uint8_t>(c.t3), 0}));
        EXPECT_EQ(DelayedOf(),
                  (std::vector<Queued>{{50, 0, 200, 215, 1}, {50, c.t2, 400, 215, 2}, {50, c.t3, 600, 215, 3}}));
    }
}

TEST_F(RoutinesTest, TheAreaAtAPointTakesFourThenHalfOfTheNextFourAndMarksEveryone)
{
    Caster(225, 1);
    for (int i = 0; i < 10; ++i)
        MonsterAt(i, -2 + i % 5, i / 5);
    Sees({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The draws of the fifth to eighth: odd, even, odd, even.
    platform::srand(SeedWhere([](const std::function<int()>& next) {
        return next() % 2 == 1 && next() % 2 == 0 && next() % 2 == 1 && next() % 2 == 0;
    }));
    CObjUseSkill::SkillAreaAtPoint(kCaster, Slot(), kX, kY, -1, 3, 400);
    EXPECT_EQ(DelayedTargets(), (std::multiset<int>{0, 1, 2, 3, 4, 6}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(gObj[i].LastAttacker, &gObj[kCaster]) << i;
    // A point beyond the skill's reach does nothing.
    gObj[0].LastAttacker = nullptr;
    CObjUseSkill::SkillAreaAtPoint(kCaster, Slot(), kX + 7, kY, -1, 3, 400);
    EXPECT_EQ(gObj[0].LastAttacker, nullptr);
}

TEST_F(RoutinesTest, ThePulsedAreaStrikesSevenTimesWhileItsCasterHoldsTheSkill)
{
    OBJECT_DATA& k = Caster(225, 5);
    MonsterAt(0, 1, 0);
    Sees({0});
    EXPECT_TRUE(RunDurationRoutine(Call(0, kX + 1, kY)));
    EXPECT_EQ(Struck().count(0), 1u);
    EXPECT_EQ(Announcements().front(), (Announced{kCaster, 225, 0, true}));
    ASSERT_EQ(ImmediateOf(), (std::vector<Queued>{{59, 0, 1000, 59 * 65536 + kY * 256 + kX + 1, 0}}));
    for (int step = 60; step <= 65; ++step)
    {
        Advance(1001);
        gObjProcessMessages(&k);
    }
    EXPECT_EQ(Struck().count(0), 7u);
    EXPECT_TRUE(ImmediateOf().empty());

    // Without the skill the pulse ends at the next step.
    CObjUseSkill::SkillPulseArea(kCaster, Slot(), kX + 1, kY, 0, 59);
    k.Magic[0].Clear();
    Advance(1001);
    gObjProcessMessages(&k);
    EXPECT_EQ(Struck().count(0), 8u);
    EXPECT_TRUE(ImmediateOf().empty());
}

TEST_F(RoutinesTest, CastleSkillsWorkOnlyOnTheSiegeMapsAndResetTheKillCount)
{
    OBJECT_DATA& k = Caster(70, 4);
    k.KillCounter = 7;
    OBJECT_DATA& m = MonsterAt(0, 1, 0);
    UserAt(kCaster + 1, "Bren", 1, 1);
    EXPECT_EQ(SkillCastleCloak(Call(kCaster + 1)), 0); // map 0
    for (OBJECT_DATA* o : {&k, &m, &gObj[kCaster + 1]})
        o->MapNumber = 30;
    EXPECT_EQ(SkillCastleCloak(Call(0)), 0);
    EXPECT_TRUE(Logged("[ANTI-HACK][Cloaking Skill] [Kael][Kael] Invalid Targeting  TargetType [2] TargetClass [30]"));
    EXPECT_EQ(k.KillCounter, 7);
    ClearSent();
    EXPECT_EQ(SkillCastleCloak(Call(kCaster + 1)), 1);
    EXPECT_EQ(k.KillCounter, 0);
    EXPECT_EQ(FramesTo(kCaster, 0xC1, 0xB8), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xB8, 0x01, 0}}));
    EXPECT_TRUE(gObjHasBuffEffect(&gObj[kCaster + 1], 18));
}

TEST_F(RoutinesTest, TheCastleManaBuffIsHalfTheManaEvenAboveSixteenBits)
{
    OBJECT_DATA& k = Caster(69, 4);
    k.MapNumber = 30;
    k.MaxMana = 70000;
    k.AddMana = 1000;
    k.lpUserData->GuildNumber = 5;
    OBJECT_DATA& ally = UserAt(kCaster + 1, "Bren", 1, 0);
    ally.MapNumber = 30;
    ally.MaxMana = 300;
    ally.lpUserData->GuildNumber = 5;
    OBJECT_DATA& other = UserAt(kCaster + 2, "Cato", 2, 0);
    other.MapNumber = 30;
    other.lpUserData->GuildNumber = 6;
    Sees({kCaster + 1, kCaster + 2});
    Target(Call(kCaster));
    int value = 0;
    ASSERT_TRUE(gObjGetBuffEffectValue(&k, 9, &value, nullptr));
    EXPECT_EQ(value, 35500);
    ASSERT_TRUE(gObjGetBuffEffectValue(&ally, 9, &value, nullptr));
    EXPECT_EQ(value, 150);
    EXPECT_FALSE(gObjHasBuffEffect(&other, 9));
}

TEST_F(RoutinesTest, TheCastleStunDoesNothingWhileTheSwitchIsOnButTheKillCountIsReset)
{
    OBJECT_DATA& k = Caster(67, 4);
    k.MapNumber = 30;
    k.KillCounter = 3;
    gConfigArdo.StunSkillNormal = 1;
    OBJECT_DATA& m = MonsterAt(0, 1, 0);
    m.MapNumber = 30;
    Sees({0});
    EXPECT_TRUE(RunDurationRoutine(Call(0)));
    EXPECT_EQ(k.KillCounter, 0);
    EXPECT_FALSE(gObjHasBuffEffect(&m, 61));
    EXPECT_TRUE(Announcements().empty());
}

TEST_F(RoutinesTest, ASummonNeedsAFillableClassAndASecondCastDismissesIt)
{
    OBJECT_DATA& k = Caster(33, 2);
    // No attributes for the class here: no half-made monster stays in the summon slot.
    EXPECT_EQ(Target(Call(kCaster)), 0);
    EXPECT_EQ(k.SummonIndex, -1);
    EXPECT_EQ(gObj[kFieldMonsters].Connected, PLAYER_EMPTY);
    EXPECT_TRUE(Logged("Warning! Cannot find monster attribute 20"));

    MonsterAt(kFieldMonsters, -1, 1, 20).SummonIndex = kCaster;
    k.SummonIndex = kFieldMonsters;
    ClearSent();
    EXPECT_EQ(Target(Call(kCaster)), 0);
    EXPECT_EQ(FramesTo(kCaster, 0xC1, 0xF3), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xF3, 0x20, 0}}));

    k.SummonIndex = -1;
    k.MapNumber = 10; // no summons on this map: refused before any slot is taken
    const int tries = LoggedCount("Warning! Cannot find monster attribute 20");
    EXPECT_EQ(Target(Call(kCaster)), 0);
    EXPECT_EQ(LoggedCount("Warning! Cannot find monster attribute 20"), tries);
}

TEST_F(RoutinesTest, AMonsterWithoutAFreeCellAnnouncesItsFailedSummon)
{
    Caster(200, 0);
    OBJECT_DATA& m = MonsterAt(0, 1, 0, 140);
    CMagicInf kin;
    kin.Fill(200, 0);
    ClearSent();
    m.WatcherList[0] = VIEWPORT_ENTRY{2, static_cast<int16_t>(kCaster), OBJ_USER};
    // A class without kin summons class 0 at once; no class has attributes here, so nothing is summoned.
    EXPECT_EQ(SkillMonsterSummon(SkillCall{0, 0, &kin, 0, 0, 0, 0, 0}), 0);
    const auto shown = FramesTo(kCaster, 0xC3, 0x19);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<uint8_t>{0xC3, 0x09, 0x19, 0, 0, 0, 200, 0, 0}));
}

TEST_F(RoutinesTest, TheFireScreamExplosionSplashesAroundItsTarget)
{
    gSkillAdditionInfo.FireScreamExplosionRate = 10000; // always
    gSkillAdditionInfo.FireScreamExplosionAttackDistance = 1;
    OBJECT_DATA& a = Caster(78, 4);
    OBJECT_DATA& t = MonsterAt(0, 2, 0);
    MonsterAt(1, 3, 0);
    MonsterAt(2, 5, 0);
    MonsterAt(3, 2, 1, 240, OBJ_NPC);
    Sees({0, 1, 2, 3});
    EXPECT_EQ(CObjUseSkill::FireScreamExplosion(&a, &t, 255, 7), 1);
    // A tenth of the damage plus the extra, for the objects within one cell of the target, the target too.
    EXPECT_EQ(ImmediateOf(), (std::vector<Queued>{{54, 0, 100, 32, 0}, {54, 1, 100, 32, 0}}));

    std::fill(gObjMessages[kCaster], gObjMessages[kCaster] + MAX_OBJECT_MESSAGE, OBJECT_MESSAGE{});
    EXPECT_EQ(CObjUseSkill::FireScreamExplosion(&a, &t, 9, 7), 1); // a tenth below 1: nothing
    EXPECT_TRUE(ImmediateOf().empty());
    gSkillAdditionInfo.FireScreamExplosionRate = 0;
    platform::srand(SeedWhere([](const std::function<int()>& next) { return next() % 10000 > 0; }));
    EXPECT_EQ(CObjUseSkill::FireScreamExplosion(&a, &t, 255, 0), 0);
    // Other skills never explode.
    CMagicInf other;
    other.Fill(41, 0);
    EXPECT_EQ(CObjUseSkill::CheckFireScreamExplosion(&a, &t, &other, 255), 0);
}

TEST_F(RoutinesTest, TheFireScreamHitStrikesForALordOnly)
{
    Caster(78, 4);
    MonsterAt(0, 1, 0);
    EXPECT_EQ(CObjUseSkill::FireScreamHit(kCaster, 0, Slot()), 1);
    EXPECT_EQ(Struck(), (std::multiset<int>{0}));
    gObj[kCaster].Class = 1;
    EXPECT_EQ(CObjUseSkill::FireScreamHit(kCaster, 0, Slot()), 0);
}
