// Skill use: the cast-speed check, the costs, the two roads with their checks, what a use pays and announces, and
// the dispatch with its cloak, marks and charge rules.
#include "skills_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/data/combat/combo_attack.h"
#include "world/base/common_server_cfg.h"
#include "world/skills/skill_routines.h"
#include "world/skills/skill_use.h"
#include "world/wire/client/party.h"

namespace
{
class SkillUse : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        gConfigArdo.KnightSkill.SwellLifeEffectStart = 10;
        gConfigArdo.KnightSkill.SwellLifeEffectDiv1 = 1000;
        gConfigArdo.KnightSkill.SwellLifeEffectMax = 0;
        gConfigArdo.KnightSkill.SwellLifeTimeStart = 30;
        gConfigArdo.KnightSkill.SwellLifeTimeDiv = 1000;
        gConfigArdo.EnableAttackBlockInSafeZone = 0;
    }
    void TearDown() override
    {
        settings_.Restore();
        SkillsTest::TearDown();
    }

    // A knight with mana, stamina and the skill in slot 0; kFirstUser.
    OBJECT_DATA& Knight(int skill = 48)
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
        u.Class = 1;
        u.Mana = u.MaxMana = 100;
        u.BP = u.MaxBP = 50;
        u.MaxLife = u.Life = 200;
        u.Energy = 20;
        u.Vitality = 30;
        u.Magic[0].Fill(skill, 0);
        return u;
    }
    std::vector<std::vector<uint8_t>> ManaMessages() { return FramesTo(kFirstUser, 0xC1, 0x27); }

    SettingsStoresSnapshot settings_;
};
} // namespace

TEST_F(SkillUse, ABuffSkillOnTheTargetRoadPaysAnnouncesAndAddsTheBuff)
{
    OBJECT_DATA& u = Knight();
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    ASSERT_TRUE(gObjHasBuffEffect(&u, 8));
    // p = 20 / 5000 + 30 / 1000 + 10 = 10 percent of 200; 20 / 1000 + 30 seconds.
    EXPECT_EQ(u.Buffs[0].EffectType1, 4);
    EXPECT_EQ(u.Buffs[0].Value1, 20);
    EXPECT_EQ(u.Buffs[0].Duration, 30);
    EXPECT_EQ(u.AddLife, 20);
    EXPECT_EQ(u.Mana, 78);
    EXPECT_EQ(u.BP, 40);
    EXPECT_EQ(u.LastSkillByte, 48);
    EXPECT_EQ(u.LastDispatchedSkill, 48);
    const auto announce = FramesTo(kFirstUser, 0xC3, 0x19);
    ASSERT_EQ(announce.size(), 1u);
    // A successful use carries the flag bit in the target's high byte.
    EXPECT_EQ(announce[0], (std::vector<uint8_t>{0xC3, 0x09, 0x19, 0, kFirstUser, 0, 48, 0x80, kFirstUser}));
    const auto mana = ManaMessages();
    ASSERT_FALSE(mana.empty());
    EXPECT_EQ(mana.back()[3], 0xFF);
}

TEST_F(SkillUse, TheLifeSkillCountsThePartyNearTheCaster)
{
    OBJECT_DATA& u = Knight();
    User(kFirstUser + 1, "Ann", 0, 125, 120).MaxLife = 100;
    User(kFirstUser + 2, "Bo", 0, 121, 121).MaxLife = 100;
    User(kFirstUser + 3, "Far", 0, 130, 120).MaxLife = 100;
    gParty.SetMembersForTest(3, {kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3, -1});
    for (int member = kFirstUser; member < kFirstUser + 4; ++member)
        gObj[member].PartyNumber = 3;
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    // Three members within 10 cells: a bonus of 2 on the 10 percent.
    EXPECT_EQ(u.Buffs[0].Value1, 24);
    EXPECT_EQ(gObj[kFirstUser + 1].Buffs[0].Value1, 12);
    EXPECT_EQ(gObj[kFirstUser + 2].Buffs[0].Value1, 12);
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[kFirstUser + 3], 8));
    gParty.ClearForTest();
}

TEST_F(SkillUse, ShortManaOrStaminaPaysNothingAndDoesNothing)
{
    struct Case
    {
        double mana;
        int bp;
    };
    for (const Case& c : {Case{21, 50}, Case{100, 9}})
    {
        OBJECT_DATA& u = Knight();
        u.Mana = c.mana;
        u.BP = c.bp;
        CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
        EXPECT_FALSE(gObjHasBuffEffect(&u, 8)) << c.mana << "/" << c.bp;
        EXPECT_TRUE(ManaMessages().empty()) << c.mana << "/" << c.bp;
        ClearSent();
    }
}

TEST_F(SkillUse, ARoutineIsPaidEvenWhenItsChecksRefuseASummonThatFailsIsNotAPlainSkillHitIs)
{
    OBJECT_DATA& u = Knight(26);
    Monster(1, 30, 0, 121, 120);
    u.Magic[1].Fill(17, 0);
    u.Magic[2].Fill(33, 0);
    u.Mana = u.MaxMana = 200;
    // A knight's heal does nothing, but the dispatch answers 1 after a routine: it is paid.
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    EXPECT_EQ(u.Mana, 180);
    // A summon answers for itself: the class has no attributes here, so nothing is summoned or paid.
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[2]);
    EXPECT_EQ(u.Mana, 180);
    EXPECT_EQ(u.SummonIndex, -1);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[1]);
    EXPECT_EQ(u.Mana, 170);
    EXPECT_EQ(u.BP, 50 - 4);
}

TEST_F(SkillUse, TheDelayOfASkillRefusesAnEarlyUse)
{
    OBJECT_DATA& u = Knight(17);
    Monster(1, 30, 0, 121, 120);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[0]);
    Advance(500);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[0]);
    EXPECT_EQ(u.Mana, 90);
    Advance(501);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[0]);
    EXPECT_EQ(u.Mana, 80);
}

TEST_F(SkillUse, InASafeZoneOnlyThePermittedSkillsGoOn)
{
    ASSERT_TRUE(TerrainFile().Fill(100, 100, 130, 130, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
    gConfigArdo.EnableAttackBlockInSafeZone = 1;
    gSkillSafeZoneUse.Load(dir_.Write("area.xml", R"(<SkillUseArea><Skill ID="48">
        <Area MapNumber="0" StartX="110" StartY="110" EndX="125" EndY="125"/></Skill></SkillUseArea>)"));
    OBJECT_DATA& u = Knight();
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    EXPECT_TRUE(gObjHasBuffEffect(&u, 8));
    gObjRemoveBuffEffect(&u, 8);
    gObj[kFirstUser].X = 128;
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    EXPECT_FALSE(gObjHasBuffEffect(&u, 8));
    gObj[kFirstUser].X = 140; // outside the safe zone: no permission needed
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &u.Magic[0]);
    EXPECT_TRUE(gObjHasBuffEffect(&u, 8));
}

TEST_F(SkillUse, TheDispatchEndsTheCloakUnlessTheCasterIsAGameMaster)
{
    for (int authority : {1, 0x20})
    {
        OBJECT_DATA& u = Knight(17);
        Monster(1, 30, 0, 121, 120);
        u.Authority = authority;
        ASSERT_TRUE(Add(u, 18));
        EXPECT_EQ(CObjUseSkill::DispatchSkill(kFirstUser, 1, &u.Magic[0], 0), 1);
        EXPECT_EQ(gObjHasBuffEffect(&u, 18), authority == 0x20) << authority;
    }
}

TEST_F(SkillUse, PendingMarksAreConsumedByTheMarkSkillsAndClearedByAnyOther)
{
    OBJECT_DATA& u = Knight(17);
    Monster(1, 30, 0, 121, 120);
    USER_DATA& user = *u.lpUserData;
    auto mark = [&](std::initializer_list<uint16_t> targets) {
        std::fill(std::begin(user.RageTargets), std::end(user.RageTargets), 10000);
        user.RageTargetCount = 0;
        for (uint16_t t : targets)
            user.RageTargets[user.RageTargetCount++] = t;
    };
    CMagicInf monk;
    monk.Fill(263, 0);
    mark({1, 2});
    // A marked target: its mark is used and the skill goes on, as a plain hit on the target road.
    EXPECT_EQ(CObjUseSkill::DispatchSkill(kFirstUser, 1, &monk, 0), 1);
    EXPECT_EQ(user.RageTargetCount, 1);
    EXPECT_EQ(user.RageTargets[0], 10000);
    EXPECT_EQ(CObjUseSkill::DispatchSkill(kFirstUser, 3, &monk, 0), 0); // not marked: every mark goes
    EXPECT_EQ(user.RageTargetCount, 0);
    EXPECT_EQ(user.RageTargets[1], 10000);
    EXPECT_EQ(CObjUseSkill::DispatchSkill(kFirstUser, 1, &monk, 0), 1); // no marks: nothing to do
    mark({1});
    EXPECT_EQ(CObjUseSkill::DispatchSkill(kFirstUser, 1, &u.Magic[0], 0), 0);
    EXPECT_EQ(user.RageTargetCount, 0);
}

TEST_F(SkillUse, ARunningChargeGoesOffInsteadOfAnotherSkill)
{
    OBJECT_DATA& u = Knight(17);
    Monster(1, 30, 0, 121, 120);
    u.Magic[1].Fill(40, 0);
    u.lpUserData->DrainSkillA.Active = 1;
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[0]);
    EXPECT_EQ(u.LastDispatchedSkill, 40);
    EXPECT_EQ(u.Mana, 100);
    u.Magic[1].Clear();
    u.LastDispatchedSkill = 0;
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[0]); // without skill 40 the use is lost
    EXPECT_EQ(u.LastDispatchedSkill, 0);
    EXPECT_EQ(u.Mana, 100);
}

TEST_F(SkillUse, TheDurationRoadPaysAndAnnouncesBeforeItsRoutine)
{
    OBJECT_DATA& u = Knight(17);
    OBJECT_DATA& viewer = User(kFirstUser + 1, "Ann", 0, 122, 120);
    u.WatcherList[0] = VIEWPORT_ENTRY{2, static_cast<int16_t>(kFirstUser + 1), OBJ_USER};
    (void)viewer;
    CObjUseSkill::UseSkill(kFirstUser, &u.Magic[0], 130, 131, 200, 0x88, 1);
    EXPECT_EQ(u.Mana, 90);
    const std::vector<uint8_t> announce = {0xC3, 0x0A, 0x1E, 130, 131, 200, 0, 0, 17, kFirstUser};
    ASSERT_EQ(FramesTo(kFirstUser, 0xC3, 0x1E).size(), 1u);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x1E)[0], announce);
    ASSERT_EQ(FramesTo(kFirstUser + 1, 0xC3, 0x1E).size(), 1u);
    // Skill 62 costs no mana, only stamina.
    ClearSent();
    u.Magic[1].Fill(62, 0);
    u.Mana = 5;
    CObjUseSkill::UseSkill(kFirstUser, &u.Magic[1], 0, 0, 0, 0, 0);
    EXPECT_EQ(u.Mana, 5);
    EXPECT_EQ(u.BP, 46 - 8);
}

TEST_F(SkillUse, OnTheChaosCastleMapsSomeCastsAreToldToTheCasterAlone)
{
    OBJECT_DATA& u = Knight(17);
    User(kFirstUser + 1, "Ann", 0, 122, 120);
    u.WatcherList[0] = VIEWPORT_ENTRY{2, static_cast<int16_t>(kFirstUser + 1), OBJ_USER};
    struct Case
    {
        int map;
        int skill;
        bool viewerSees;
    };
    for (const Case& c : {Case{20, 48, false}, Case{20, 17, true}, Case{0, 48, true}, Case{53, 16, false}})
    {
        ClearSent();
        u.MapNumber = static_cast<uint16_t>(c.map);
        GCDurationMagicSend(&u, c.skill, 1, 2, 3);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x1E).size(), 1u);
        EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC3, 0x1E).empty(), !c.viewerSees) << c.map << "/" << c.skill;
    }
}

TEST_F(SkillUse, TheComboFlagComesFromTheComboRule)
{
    OBJECT_DATA& u = Knight(19);
    Monster(1, 30, 0, 121, 120);
    u.lpUserData->Combo = ComboState{};
    u.lpUserData->Combo.Permission = 1;
    u.Magic[1].Fill(41, 0);
    u.Magic[2].Fill(42, 0);
    for (int slot : {0, 1, 2})
        CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &u.Magic[slot]);
    EXPECT_EQ(u.lpUserData->Combo.Progress, -1); // the chain ended in a combo
    EXPECT_EQ(u.Mana, 100 - 1 - 15 - 15);         // a skill without mana cost still costs 1
}

TEST_F(SkillUse, CastSpeedCountsTooFastCastsPenalisesAndKicks)
{
    OBJECT_DATA& u = Knight(17);
    u.AttackIntervalMs = 200;
    u.LastMagicCastTick = Now();
    gHackCheckCount = 1;
    gSpeedHackPenalty = 2;
    gIsIgnorePacketHackDetect = 1;
    gIsKickDetecHackCountLimit = 1;
    gDetectedHackKickCount = 1;
    Advance(50);
    EXPECT_TRUE(CObjUseSkill::CheckCastSpeed(kFirstUser));
    Advance(50);
    // The second fast cast passes the check count: one detection, the penalty starts with this cast.
    EXPECT_FALSE(CObjUseSkill::CheckCastSpeed(kFirstUser));
    EXPECT_TRUE(Logged("[Tess][Tess] Attack Speed Is Wrong MagicSkill (200)(50) Penalty 2"));
    EXPECT_TRUE(Logged("[Tess][Tess] Apply Attack Speed Penalty (1 left)"));
    Advance(300);
    EXPECT_FALSE(CObjUseSkill::CheckCastSpeed(kFirstUser)); // slow enough, but a penalty cast is left
    Advance(300);
    EXPECT_TRUE(CObjUseSkill::CheckCastSpeed(kFirstUser));
    Advance(10);
    EXPECT_TRUE(CObjUseSkill::CheckCastSpeed(kFirstUser));
    Advance(10);
    EXPECT_FALSE(CObjUseSkill::CheckCastSpeed(kFirstUser)); // a second detection is over the limit
    EXPECT_TRUE(Logged("[Tess][Tess] Kick DetecHackCountLimit Over User (2)"));
    EXPECT_TRUE(CObjUseSkill::CheckCastSpeed(1)); // not a user
}

TEST_F(SkillUse, CostsWithReductionsAndTheirFloors)
{
    OBJECT_DATA& u = Knight(17);
    EXPECT_EQ(CObjUseSkill::GetManaLeft(kFirstUser, &u.Magic[0]), 90);
    u.ManaCostReduction = 50;
    EXPECT_EQ(CObjUseSkill::GetManaLeft(kFirstUser, &u.Magic[0]), 95);
    u.ManaCostReduction = 100;
    EXPECT_EQ(CObjUseSkill::GetManaLeft(kFirstUser, &u.Magic[0]), 99); // never below 1
    u.Mana = 0;
    EXPECT_EQ(CObjUseSkill::GetManaLeft(kFirstUser, &u.Magic[0]), -1);
    EXPECT_EQ(CObjUseSkill::GetManaLeft(1, &u.Magic[0]), 0);
    EXPECT_EQ(CObjUseSkill::GetManaLeft(kFirstUser, nullptr), 0);

    EXPECT_EQ(CObjUseSkill::GetBPLeft(kFirstUser, &u.Magic[0]), 46);
    u.lpUserData->BPCostReduction2 = 50;
    EXPECT_EQ(CObjUseSkill::GetBPLeft(kFirstUser, &u.Magic[0]), 48);
    u.BPCostDecrease = 50;
    EXPECT_EQ(CObjUseSkill::GetBPLeft(kFirstUser, &u.Magic[0]), 49);
    u.BP = 0;
    EXPECT_EQ(CObjUseSkill::GetBPLeft(kFirstUser, &u.Magic[0]), -1);
    CMagicInf unset;
    unset.Fill(6, 0); // no row: no stamina
    u.BP = 0;
    EXPECT_EQ(CObjUseSkill::GetBPLeft(kFirstUser, &unset), 0);
}

TEST_F(SkillUse, DurationSkillsByNumberAndByMasterMark)
{
    for (int skill : {5, 16, 38, 42, 48, 52, 62, 65, 71, 78, 214, 225, 239, 265, 277, 279, 622, 720, 739})
        EXPECT_TRUE(CObjUseSkill::IsDurationSkill(skill)) << skill;
    for (int skill : {6, 17, 26, 43, 53, 73, 79, 216, 226, 261, 269, 278, 740, 800})
        EXPECT_FALSE(CObjUseSkill::IsDurationSkill(skill)) << skill;
    // 330 counts as a master skill in the table; 331 is an ordinary one.
    EXPECT_TRUE(CObjUseSkill::IsDurationSkill(330));
    EXPECT_FALSE(CObjUseSkill::IsDurationSkill(331));
}

TEST_F(SkillUse, ArrowSkillsUnderTheInfinityArrowCostTheExtraManaOfTheAmmunitionLevel)
{
    gSkillAdditionInfo.InfinityArraowMPConsumptionPlus0 = 1;
    gSkillAdditionInfo.InfinityArraowMPConsumptionPlus2 = 5;
    gSkillAdditionInfo.InfinityArraowMPConsumptionPlus3 = 7;
    struct Case
    {
        int cls, changeUp, buff, skill, right, left, level;
        int extra;
    };
    for (const Case& c : {Case{2, 1, 6, 24, 2056, 2055, 2, 5}, Case{2, 1, 143, 24, 2056, 2055, 3, 7},
                          Case{2, 1, 6, 24, 2056, 2055, 4, 0}, Case{2, 1, 6, 24, 2056, -1, 2, 1},
                          Case{2, 1, 6, 24, 2063, 2050, 2, 5}, Case{2, 1, 6, 24, 1, -1, 0, 1},
                          Case{2, 0, 6, 24, 2056, 2055, 2, 0}, Case{1, 1, 6, 24, 2056, 2055, 2, 0},
                          Case{2, 1, 1, 24, 2056, 2055, 2, 0}, Case{2, 1, 6, 26, 2056, 2055, 2, 0}})
    {
        OBJECT_DATA& u = Knight(c.skill);
        u.Class = static_cast<uint16_t>(c.cls);
        u.ChangeUp = static_cast<uint8_t>(c.changeUp);
        ASSERT_TRUE(Add(u, c.buff));
        u.pInventory[0].m_Code = static_cast<int16_t>(c.right);
        u.pInventory[1].m_Code = static_cast<int16_t>(c.left);
        // The level of the ammunition: in the left hand for a bow, in the right for a crossbow.
        u.pInventory[c.right == 2063 ? 0 : 1].m_Level = static_cast<int16_t>(c.level);
        EXPECT_EQ(CObjUseSkill::GetInfinityArrowExtraMana(&u, &u.Magic[0]), c.extra)
            << c.cls << "/" << c.buff << "/" << c.skill << "/" << c.right << "/" << c.left << "/" << c.level;
    }
}
