// The support routines: who gets which buff with which figures, the heal and shield recovery with their
// messages, and the failures the routines show.
#include "routines_fixture.h"

#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/objects/buff_operations.h"

namespace
{
struct BuffCase
{
    const char* name;
    int skill;
    int casterClass;
    bool onOther; // the buff goes to the caster's target, a user of class 1, else to the caster
    int buff;
    int value1;
    int value2;
    int duration;
};

const BuffCase kBuffCases[] = {
    {"16 mana ward from the settings", 16, 0, false, 4, 12, 6, 20},
    {"27 guard: a knight gets a tenth more", 27, 2, true, 2, 44, 0, 60},
    {"28 might for the target", 28, 2, true, 1, 33, 0, 60},
    {"64 critical damage for the lord alone", 64, 4, false, 5, 25, 0, 90},
    {"77 infinity arrow never counts down", 77, 2, false, 6, 0, 0, -10},
    {"201 a guard of ten seconds", 201, 0, false, 63, 0, 0, 10},
    {"217 reflection for the target", 217, 5, true, 71, 15, 0, 45},
    {"218 berserker from the script", 218, 5, false, 81, 12, 18, 120},
    {"233 blessed mind from the energy", 233, 0, false, 82, 20, 0, 1800},
};

int Value2Of(const OBJECT_DATA& o, int buff)
{
    int v1 = 0;
    int v2 = 0;
    gObjGetBuffEffectValue(const_cast<OBJECT_DATA*>(&o), buff, &v1, &v2);
    return v2;
}

} // namespace

TEST_F(RoutinesTest, BuffRoutinesGiveTheirBuffWithTheScriptOrSettingFigures)
{
    gConfigArdo.WizardSkill.ManaShieldRate = 12;
    gConfigArdo.WizardSkill.ManaShieldManaRate = 6;
    gConfigArdo.WizardSkill.ManaShieldTime = 20;
    for (const BuffCase& c : kBuffCases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& k = Caster(c.skill, c.casterClass);
        k.Energy = 900;
        k.ChangeUp = 1;
        OBJECT_DATA& other = UserAt(kCaster + 1, "Bren", 1, 0);
        other.Class = 1;
        ClearSent();
        OBJECT_DATA& receiver = c.onOther ? other : k;
        EXPECT_EQ(Target(Call(receiver.m_Index)), 1);
        const BuffSlot* slot = skilltest::BuffSlotOf(receiver, c.buff);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Value1, c.value1);
        EXPECT_EQ(Value2Of(receiver, c.buff), c.value2);
        EXPECT_EQ(slot->Duration, c.duration);
        const std::vector<Announced> shown = Announcements();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), (Announced{kCaster, c.skill, receiver.m_Index, true}));
    }
}

TEST_F(RoutinesTest, TheManaWardNeedsOneParty)
{
    OBJECT_DATA& k = Caster(16, 0);
    UserAt(kCaster + 1, "Bren", 1, 0).PartyNumber = 4;
    Target(Call(kCaster + 1));
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[kCaster + 1], 4));
    EXPECT_EQ(k.ManaShieldDefenseRate, 0);
    gConfigArdo.WizardSkill.ManaShieldLogsOn = 1;
    Target(Call(kCaster));
    EXPECT_TRUE(gObjHasBuffEffect(&k, 4));
    EXPECT_TRUE(Logged("[WizardMagicDefense] skill time: "));
}

TEST_F(RoutinesTest, TheGuardBuffsLeaveAStrongerOneAndShowTheFailure)
{
    Caster(28, 2);
    OBJECT_DATA& other = UserAt(kCaster + 1, "Bren", 1, 0);
    ASSERT_TRUE(Add(other, 1, 2, 50, 0, 0, 60));
    ClearSent();
    Target(Call(other.m_Index));
    EXPECT_EQ(skilltest::BuffSlotOf(other, 1)->Value1, 50);
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 28, other.m_Index, false}}));
}

TEST_F(RoutinesTest, TheHealRaisesLifeToItsCapAndTellsTheUserOrTheSummonsOwner)
{
    OBJECT_DATA& k = Caster(26, 2);
    k.Energy = 300; // the script heals energy / 10
    OBJECT_DATA& other = UserAt(kCaster + 1, "Bren", 1, 0);
    other.Life = 900;
    other.MaxLife = 910;
    other.AddLife = 10;
    ClearSent();
    Target(Call(other.m_Index));
    EXPECT_EQ(other.Life, 920);
    const auto refill = FramesTo(other.m_Index, 0xC1, 0x26);
    ASSERT_EQ(refill.size(), 1u);
    EXPECT_EQ(refill[0][3], 0xFF);
    EXPECT_EQ(skilltest::Le16(refill[0], 12), 920);
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 26, other.m_Index, true}}));

    // A summon's life goes to its owner as a percentage.
    OBJECT_DATA& summon = MonsterAt(kFieldMonsters, 0, 1, 26);
    summon.SummonIndex = other.m_Index;
    summon.Life = 100;
    summon.MaxLife = 200;
    ClearSent();
    Target(Call(summon.m_Index));
    EXPECT_EQ(summon.Life, 130);
    const auto percent = FramesTo(other.m_Index, 0xC1, 0xF3);
    ASSERT_EQ(percent.size(), 1u);
    EXPECT_EQ(percent[0], (std::vector<uint8_t>{0xC1, 0x05, 0xF3, 0x20, 65}));

    // On the chaos castle maps an elf heals only herself; a knight heals nobody.
    for (OBJECT_DATA* o : {&k, &other})
        o->MapNumber = 18;
    other.Life = 100;
    Target(Call(other.m_Index));
    EXPECT_EQ(other.Life, 100);
    k.MapNumber = other.MapNumber = 0;
    k.Class = 1;
    Target(Call(other.m_Index));
    EXPECT_EQ(other.Life, 100);
}

TEST_F(RoutinesTest, TheShieldRecoveryStopsAtTheMaximumAndHelpsTheElfInADuel)
{
    Caster(234, 2);
    OBJECT_DATA& other = UserAt(kCaster + 1, "Bren", 1, 0);
    other.Shield = 100;
    other.MaxShield = 300;
    ClearSent();
    EXPECT_EQ(Target(Call(other.m_Index)), 1);
    EXPECT_EQ(other.Shield, 300); // 100 + 250.7, at most the maximum
    other.Shield = 10;
    Target(Call(other.m_Index));
    EXPECT_EQ(other.Shield, 260);
    ClearSent();
    other.Shield = 300;
    Target(Call(other.m_Index));
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 234, other.m_Index, false}}));

    OBJECT_DATA& k = gObj[kCaster];
    k.Shield = 0;
    k.MaxShield = 500;
    other.Shield = 0;
    other.DuelPartner = kCaster + 2;
    Target(Call(other.m_Index));
    EXPECT_EQ(other.Shield, 0);
    EXPECT_EQ(k.Shield, 250);
}

TEST_F(RoutinesTest, TheLifeBonusWithoutDivisorsLeavesTheirTermsOut)
{
    // A settings file can leave both divisors at 0: their terms add nothing instead of dividing by zero.
    OBJECT_DATA& k = Caster(48, 1);
    k.Vitality = 300;
    k.Energy = 200;
    k.MaxLife = 1000;
    gConfigArdo.KnightSkill.SwellLifeEffectStart = 10;
    gConfigArdo.KnightSkill.SwellLifeEffectDiv1 = 0;
    gConfigArdo.KnightSkill.SwellLifeEffectMax = 0;
    gConfigArdo.KnightSkill.SwellLifeTimeStart = 40;
    gConfigArdo.KnightSkill.SwellLifeTimeDiv = 0;
    Target(Call(kCaster));
    const BuffSlot* slot = skilltest::BuffSlotOf(k, 8);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Value1, 100);
    EXPECT_EQ(slot->Duration, 40);
}

TEST_F(RoutinesTest, TheCriticalDamageOfALordReachesHisPartyNearHimWithItsNotice)
{
    Caster(64, 4);
    UserAt(kCaster + 1, "Bren", 3, 0);
    UserAt(kCaster + 2, "Far", 12, 0);
    gParty.SetMembersForTest(2, {kCaster, kCaster + 1, kCaster + 2, -1, -1});
    for (int i : {kCaster, kCaster + 1, kCaster + 2})
        gObj[i].PartyNumber = 2;
    ClearSent();
    Target(Call(kCaster));
    EXPECT_TRUE(gObjHasBuffEffect(&gObj[kCaster + 1], 5));
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[kCaster + 2], 5));
    EXPECT_EQ(FramesTo(kCaster + 1, 0xC1, 0x0D).size(), 1u);
    EXPECT_EQ(Announcements(),
              (std::vector<Announced>{{kCaster, 64, kCaster, true}, {kCaster, 64, kCaster + 1, true}}));
}

TEST_F(RoutinesTest, TheWoundTakesHoldFortyFivePercentOfTheTime)
{
    for (const bool holds : {true, false})
    {
        Caster(55, 3);
        OBJECT_DATA& m = MonsterAt(0, 1, 0);
        platform::srand(SeedWhere([&](const std::function<int()>& next) { return (next() % 100 <= 44) == holds; }));
        ClearSent();
        EXPECT_EQ(CObjUseSkill::SkillStrike55(kCaster, 0), 1);
        EXPECT_EQ(gObjHasBuffEffect(&m, 58), holds);
        EXPECT_EQ(Announcements().size(), holds ? 1u : 0u);
    }
    gObj[kCaster].Class = 1; // a user of another class
    platform::srand(SeedWhere([](const std::function<int()>& next) { return next() % 100 <= 44; }));
    gObjRemoveBuffEffect(&gObj[0], 58);
    EXPECT_EQ(CObjUseSkill::SkillStrike55(kCaster, 0), 0);
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[0], 58));
}

TEST_F(RoutinesTest, TheSleepStrikesOnlyASeenTargetInReach)
{
    gSkillDistanceCheck = 1;
    Caster(219, 5);
    MonsterAt(0, 1, 0);
    MonsterAt(1, 20, 0);
    Sees({0, 1});
    Target(Call(0));
    Target(Call(1));
    EXPECT_EQ(Struck(), (std::multiset<int>{0}));
    EXPECT_EQ(Announcements().size(), 3u); // each cast, and the struck hit
    gSkillDistanceCheck = 0;
}
