// The use of master skills: what a number without a routine does, the refusals of the routines' checks and what
// they cost, the candidates of the area routines and their delayed hits, the charged nova, the chain, the buffs
// of the support routines with their party bonus and their settings, and the logs of bad indexes.
#include "master_fixture.h"
#include "world/data/monsters/monster_attr.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/object_death.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/skills/skill_use.h"
#include "world/social/guild_class.h"

#include <algorithm>
#include <cstring>

namespace
{
class MasterUse : public MasterSkillsTest
{
protected:
    void SetUp() override
    {
        MasterSkillsTest::SetUp();
        for (int id : {320, 326, 330, 337, 356, 392, 403, 404, 417, 430, 455, 508, 569, 693, 701})
            Row(id, 10, 0);
        Row(356, 3, 1);
        Row(404, 5, 0);
        Row(417, 0, 0);
        Defaults();
    }

    // The settings of the routines under test.
    static void Defaults()
    {
        KnightSkillSettings& k = gConfigArdo.KnightSkill;
        k.SwellLifeEffectStart = 5;
        k.SwellLifeEffectDiv1 = 10;
        k.SwellLifeEffectDiv2 = 50;
        k.SwellLifeEffectMax = 0;
        gConfigArdo.BlessConstA = 10;
        gConfigArdo.BlessTimeConstA = 30;
        gConfigArdo.ObsidianConst = 20;
        gConfigArdo.ObsidianTimeConst = 120;
        gConfigArdo.WizardSkill.ManaShieldRate = 10;
        gConfigArdo.WizardSkill.ManaShieldManaRate = 5;
        gConfigArdo.WizardSkill.ManaShieldTime = 15;
        gConfigArdo.EnableAttackBlockInSafeZone = 0;
    }

    int Use(int caster, int target, CMagicInf& slot, int x = 0, int y = 0, int targetPos = 0)
    {
        return tree().UseMasterSkill(caster, target, &slot, 0, x, y, targetPos);
    }
    // The object is in the caster's seen-by list.
    static void Sees(OBJECT_DATA& caster, const OBJECT_DATA& o, int position)
    {
        caster.WatcherList[position] = VIEWPORT_ENTRY{1, static_cast<int16_t>(o.m_Index), static_cast<uint8_t>(o.Type)};
    }
    std::vector<std::vector<uint8_t>> Announcements(int to, int skill)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : FramesTo(to, 0xC3, 0x19))
            if (((f[5] << 8) | f[6]) == skill)
                out.push_back(f);
        return out;
    }
};
} // namespace

TEST_F(MasterUse, ANumberWithoutARoutineDoesNothingAndCostsNothing)
{
    OBJECT_DATA& u = Master(kFirstUser, 1);
    CMagicInf& passive = Hold(u, 320, 5);
    EXPECT_EQ(Use(kFirstUser, kFirstUser, passive), 0);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, kFirstUser, &passive);
    EXPECT_EQ(u.Mana, 500);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0x19).empty());
    EXPECT_EQ(tree().UseMasterSkill(kFirstUser, kFirstUser, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(tree().UseMasterSkill(kTotal, kFirstUser, &passive, 0, 0, 0, 0), 0);
}

TEST_F(MasterUse, ARefusingRoutineIsNotPaidOnTheTargetRoad)
{
    // The knight's strike in a wizard's hands: refused, and the mana stays.
    OBJECT_DATA& u = Master(kFirstUser, 0);
    Monster(1, 30, 0, 121, 120);
    CMagicInf& strike = Hold(u, 326, 1);
    EXPECT_EQ(Use(kFirstUser, 1, strike), 0);
    CObjUseSkill::UseSkillOnTarget(kFirstUser, 1, &strike);
    EXPECT_EQ(u.Mana, 500);
    // Out of the object table no routine runs either.
    OBJECT_DATA& k = Master(kFirstUser + 1, 1);
    EXPECT_EQ(Use(k.m_Index, kTotal, Hold(k, 326, 1)), 0);
}

TEST_F(MasterUse, ThePointSquareHitsItsCandidatesLaterAndMarksThemAll)
{
    OBJECT_DATA& u = Master(kFirstUser, 1);
    CMagicInf& square = Hold(u, 337, 1);
    const int cells[4][2] = {{124, 120}, {126, 122}, {121, 117}, {130, 120}};
    for (int m = 0; m < 4; ++m)
        Sees(u, Monster(m, 30, 0, cells[m][0], cells[m][1]), m);
    OBJECT_DATA& user = Master(kFirstUser + 1, 2, "Bystander", 124, 121);
    Sees(u, user, 4);
    // The point is 4 cells away, within the skill's 6.
    EXPECT_EQ(Use(kFirstUser, -1, square, 124, 120), 1);
    const std::vector<Delayed> expected = {{50, 0, 337, 0}, {50, 1, 337, 0}, {50, 2, 337, 0}};
    EXPECT_EQ(DelayedOf(kFirstUser), expected);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(gObj[m].LastAttacker, &u) << m;
    EXPECT_EQ(gObj[3].LastAttacker, nullptr);
    EXPECT_EQ(user.LastAttacker, nullptr); // another player is no candidate
    // A point past the reach: nothing.
    OBJECT_DATA& far = Master(kFirstUser + 2, 1, "Far");
    Sees(far, gObj[0], 0);
    EXPECT_EQ(Use(far.m_Index, -1, Hold(far, 337, 1), 130, 120), 0);
    EXPECT_TRUE(DelayedOf(far.m_Index).empty());
}

TEST_F(MasterUse, TheAllyOfSkill642StandsOnlyOnAnOpenCellWithinTheSkillsReach)
{
    gMAttr.LoadMonsterList(dir_.Write("MonsterList.xml", R"(<MonsterList><Monster Index="707" Name="Ally" Level="1" )"
                                                          R"(HP="100" /></MonsterList>)"));
    ASSERT_TRUE(TerrainFile().Set(123, 120, MAP_ATTR_WALL).LoadInto(MapC[0], dir_, 0));
    struct Case
    {
        const char* name;
        int x;
        int y;
        bool stands;
    };
    const Case cases[] = {
        {"an open cell within the reach", 124, 121, true},
        {"a cell one past the reach", 127, 120, false},
        {"a wall within the reach", 123, 120, false},
        {"across the map", 250, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log_->Clear();
        OBJECT_DATA& u = Master(kFirstUser, 2);
        CMagicInf& ally = Hold(u, 642, 1);
        Use(kFirstUser, -1, ally, c.x, c.y);
        ASSERT_EQ(u.SummonIndex >= 0, c.stands);
        EXPECT_EQ(Logged("Summon cell [" + std::to_string(c.x) + "," + std::to_string(c.y) + "] refused"), !c.stands);
        if (c.stands)
        {
            EXPECT_EQ(gObj[u.SummonIndex].X, c.x);
            EXPECT_EQ(gObj[u.SummonIndex].Y, c.y);
            gObjDel(u.SummonIndex);
            u.SummonIndex = -1;
        }
    }
    gMAttr.LoadMonsterList(dir_.Write("MonsterList.xml", "<MonsterList/>"));
}

// The trap of skill 662, cast with the client's duration-skill request, stands as a buff field on the caster's
// cell; a player it kills is told that the caster killed him.
TEST_F(MasterUse, APlayerKilledByATrapIsToldItsCasterKilledHim)
{
    gMAttr.LoadMonsterList(dir_.Write("MonsterList.xml", R"(<MonsterList><Monster Index="708" Name="Trap" Level="1" )"
                                                          R"(HP="100" /></MonsterList>)"));
    std::string skills = mastertest::kSkillXml;
    skills.insert(skills.find("</SkillList>"), R"(<Skill Index="662" Name="Trap" Damage="662" ManaUsage="10" )"
                                               R"(Duration="20" UseType="3" Rank="1" GrowLancer="3"/>)");
    LoadSkills(skills);
    Row(662, 10, 0);
    OBJECT_DATA& caster = Master(kFirstUser, 7, "Lancer");
    caster.lpUserData->AccountUnlocked = 1; // as the log-in left it
    MapC[0].SetOccupiedFlag(caster.X, caster.Y); // where he stands
    Hold(caster, 662, 1);
    OBJECT_DATA& victim = User(kFirstUser + 1, "Victim", 0, caster.X + 1, caster.Y);
    victim.MaxLife = victim.Life = 100;

    Advance(10000); // past the cast interval that the slot's reset began
    const std::vector<uint8_t> cast = {0xC1, 0x0D, 0x1E, static_cast<uint8_t>(caster.X), 662 >> 8,
                                       static_cast<uint8_t>(caster.Y), 662 & 0xFF, 0, 0, 0, 0, 0, 0};
    ProtocolCore(cast[2], cast.data(), static_cast<int>(cast.size()), kFirstUser, 1);
    int trap = -1;
    for (int i = 0; i < kFirstUser; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Class == 708)
            trap = i;
    ASSERT_GE(trap, 0) << "the trap stands";
    EXPECT_EQ(gObj[trap].Attribute, 65);
    EXPECT_TRUE(Logged("[PARALYZE] Use Success!! MonsterClass : [708]"));

    // The field's blow: the victim's life is spent and the death check runs with the field as the attacker.
    ClearSent();
    victim.Life = 0;
    gObjLifeCheck(&victim, &gObj[trap], 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
    EXPECT_EQ(victim.Live, 0);
    const std::vector<uint8_t> death = {0xC1, 0x09, 0x17, 0, static_cast<uint8_t>(kFirstUser + 1), 0, 0, 0,
                                        static_cast<uint8_t>(kFirstUser)};
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x17), std::vector<std::vector<uint8_t>>{death});
    EXPECT_EQ(gObjCreditedKiller(&gObj[trap]), &caster);
    gObj[trap].SummonIndex = kFirstUser + 1; // were it also a summon, the field's owner wins
    EXPECT_EQ(gObjCreditedKiller(&gObj[trap]), &caster);
    gMAttr.LoadMonsterList(dir_.Write("MonsterList.xml", "<MonsterList/>"));
}

TEST_F(MasterUse, AChainOnALoneMonsterHitsItThreeTimes)
{
    OBJECT_DATA& u = Master(kFirstUser, 5);
    OBJECT_DATA& m = Monster(2, 30, 0, 122, 120);
    Sees(u, m, 0);
    EXPECT_EQ(Use(kFirstUser, 2, Hold(u, 455, 1)), 1);
    const auto chains = FramesTo(kFirstUser, 0xC1, 0xBF);
    ASSERT_EQ(chains.size(), 1u);
    const std::vector<uint8_t> expected = {0xC1, 0x10, 0xBF, 0x0A, 0x01, 0xC7, kFirstUser, 0, 3, 0, 2, 0, 2, 0, 2, 0};
    EXPECT_EQ(chains[0], expected);
    const std::vector<Delayed> hits = {{50, 2, 455, 1}, {50, 2, 455, 2}, {50, 2, 455, 3}};
    EXPECT_EQ(DelayedOf(kFirstUser), hits);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gObjDelayedMessages[kFirstUser][i].Due - Now(), 200u * (i + 1));
}

TEST_F(MasterUse, TheNovaChargesFirstAndReleasesOnItsNextUse)
{
    OBJECT_DATA& u = Master(kFirstUser, 0, "Wiz");
    CMagicInf& nova = Hold(u, 392, 1);
    Sees(u, Monster(0, 30, 0, 123, 120), 0);
    EXPECT_EQ(Use(kFirstUser, 0, nova), 0);
    EXPECT_TRUE(Logged("[Wiz][Wiz] [MLS] Nova skill didn't cast"));
    EXPECT_TRUE(DelayedOf(kFirstUser).empty());

    EXPECT_EQ(Use(kFirstUser, 395, nova), 1);
    EXPECT_EQ(u.lpUserData->DrainSkillB.Active, 1);
    EXPECT_EQ(Announcements(kFirstUser, 395).size(), 1u);
    Use(kFirstUser, 395, nova);
    EXPECT_TRUE(Logged("[Wiz][Wiz] [MLS] Nova skill already casted"));

    EXPECT_EQ(Use(kFirstUser, 0, nova), 1);
    EXPECT_EQ(u.lpUserData->DrainSkillB.Active, 0);
    EXPECT_EQ(DelayedOf(kFirstUser), (std::vector<Delayed>{{50, 0, 392, 0}}));
}

TEST_F(MasterUse, TheLifeSurgeCountsItsPartyAndItsValue)
{
    OBJECT_DATA& u = Master(kFirstUser, 1);
    CMagicInf& surge = Hold(u, 356, 1);
    // Alone: 100 / 10 + 100 / 50 + 5 and the value 3 make 20 percent of 1000, for 100 / 10 + 60 seconds.
    EXPECT_EQ(Use(kFirstUser, kFirstUser, surge), 1);
    const BuffSlot* alone = skilltest::BuffSlotOf(u, 8);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->EffectType1, 4);
    EXPECT_EQ(alone->Value1, 200);
    EXPECT_EQ(alone->Duration, 70);
    EXPECT_EQ(Announcements(kFirstUser, 356).size(), 1u);

    // Five members within nine cells: a bonus of 4 for everyone, on each member's own maximum.
    gObjRemoveBuffEffect(&u, 8);
    std::array<int, 5> members = {kFirstUser, -1, -1, -1, -1};
    for (int i = 1; i < 4; ++i)
    {
        OBJECT_DATA& m = Master(kFirstUser + i, 2, "Member", 120 + i, 121);
        m.MaxLife = 500;
        members[static_cast<size_t>(i)] = m.m_Index;
    }
    OBJECT_DATA& summonLike = Monster(0, 30, 0, 122, 120);
    members[4] = summonLike.m_Index;
    gParty.SetMembersForTest(2, members);
    for (int index : members)
        gObj[index].PartyNumber = 2;
    EXPECT_EQ(Use(kFirstUser, kFirstUser, surge), 1);
    EXPECT_EQ(skilltest::BuffSlotOf(u, 8)->Value1, 240);
    EXPECT_EQ(skilltest::BuffSlotOf(gObj[kFirstUser + 1], 8)->Value1, 120);
}

TEST_F(MasterUse, ADivisorOfZeroRefusesItsSkillInsteadOfDividing)
{
    struct Case
    {
        const char* name;
        int cls;
        int skill;
        void (*zero)();
        const char* line;
    };
    const Case cases[] = {
        {"surge", 1, 356, [] { gConfigArdo.KnightSkill.SwellLifeEffectDiv2 = 0; }, "SwellLifeEffectDiv2 is 0"},
        {"bless", 2, 430, [] { gConfigArdo.BlessConstA = 0; }, "BlessConstA is 0"},
        {"wall", 6, 569, [] { gConfigArdo.RageFighterSkill.IncreaseBlockEffectDiv = 0; },
         "IncreaseBlockEffectDiv is 0"},
        {"obsidian", 7, 693, [] { gConfigArdo.ObsidianConst = 0; }, "ObsidianConst is 0"},
    };
    for (const Case& c : cases)
    {
        settings_.Restore();
        Defaults();
        c.zero();
        OBJECT_DATA& u = Master(kFirstUser, c.cls);
        EXPECT_EQ(Use(kFirstUser, kFirstUser, Hold(u, c.skill, 1)), 0) << c.name;
        EXPECT_EQ(u.BuffCount, 0) << c.name;
        EXPECT_TRUE(Logged(c.line)) << c.name;
    }
}

TEST_F(MasterUse, TheBlessGivesItsPartyTheEnergyShare)
{
    OBJECT_DATA& u = Master(kFirstUser, 2);
    EXPECT_EQ(Use(kFirstUser, kFirstUser, Hold(u, 430, 1)), 1);
    const BuffSlot* bless = skilltest::BuffSlotOf(u, 142);
    ASSERT_NE(bless, nullptr);
    EXPECT_EQ(bless->EffectType1, 103);
    EXPECT_EQ(bless->Value1, 10);
    EXPECT_EQ(bless->Duration, 30);
    const auto notices = FramesTo(kFirstUser, 0xC1, 0x2C);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::vector<uint8_t>{0xC1, 0x08, 0x2C, 0x11, 10, 0, 7, 0}));
}

TEST_F(MasterUse, AManaShieldNeedsOnePartyAndTakesItsParentsValue)
{
    OBJECT_DATA& w = Master(kFirstUser, 0, "Wiz");
    Cell(0, 1, 1, 403);
    Cell(0, 1, 5, 404, 1, 20, 403);
    Hold(w, 403, 4);
    CMagicInf& proficiency = Hold(w, 404, 1);
    OBJECT_DATA& other = Master(kFirstUser + 1, 1, "Other");
    // Two objects without a party count as one party.
    EXPECT_EQ(Use(kFirstUser, other.m_Index, proficiency), 1);
    const BuffSlot* ward = skilltest::BuffSlotOf(other, 4);
    ASSERT_NE(ward, nullptr);
    EXPECT_EQ(ward->Value1, 20);   // 10 and the value of 403 at level 4
    EXPECT_EQ(ward->Value2, 5);
    EXPECT_EQ(ward->Duration, 20); // 15 and the value of 404
    EXPECT_EQ(w.ManaShieldDefenseRate, 20);
    // Another party: refused.
    other.PartyNumber = 4;
    gObjRemoveBuffEffect(&other, 4);
    EXPECT_EQ(Use(kFirstUser, other.m_Index, proficiency), 0);
    EXPECT_FALSE(gObjHasBuffEffect(&other, 4));
    // A bad index is logged by the routine's name.
    EXPECT_EQ(Use(kFirstUser, kTotal + 5, proficiency), 0);
    EXPECT_TRUE(Logged("[UseSkill][WizardMagicDefensePrificiency][Wiz][Wiz] Invalid TargetIndex : " +
                       std::to_string(kTotal + 5)));
}

TEST_F(MasterUse, TheBarkSkinRefusesAWeakerBuffAndReplacesAnEqualOne)
{
    OBJECT_DATA& elf = Master(kFirstUser, 2, "Elf");
    CMagicInf& bark = Hold(elf, 417, 1);
    OBJECT_DATA& t = Master(kFirstUser + 1, 1, "Tank");
    ASSERT_TRUE(Add(t, 2, 3, 50, 0, 0, 60));
    elf.Energy = 304; // 304 / 8 + 2 = 40
    EXPECT_EQ(Use(kFirstUser, t.m_Index, bark), 0);
    const auto refused = Announcements(kFirstUser, 417);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][7] & 0x80, 0); // the failure form
    EXPECT_EQ(skilltest::BuffSlotOf(t, 2)->Value1, 50);
    elf.Energy = 384; // 50: not above the held value
    EXPECT_EQ(Use(kFirstUser, t.m_Index, bark), 1);
    EXPECT_EQ(skilltest::BuffSlotOf(t, 2)->Duration, 60);
    EXPECT_EQ(Announcements(kFirstUser, 27).size(), 1u);
}

TEST_F(MasterUse, ObsidianIsAnnouncedAsSkill273AndTheBreakerLastsSixtyLessItsValue)
{
    OBJECT_DATA& g = Master(kFirstUser, 7, "Lancer");
    g.Strength = 1000;
    EXPECT_EQ(Use(kFirstUser, kFirstUser, Hold(g, 693, 1)), 1);
    const BuffSlot* obsidian = skilltest::BuffSlotOf(g, 220);
    ASSERT_NE(obsidian, nullptr);
    EXPECT_EQ(obsidian->EffectType1, 92);
    EXPECT_EQ(obsidian->Value1, 60); // the value 10 and 1000 / 20
    EXPECT_EQ(obsidian->Duration, 120);
    EXPECT_EQ(Announcements(kFirstUser, 273).size(), 1u);
    EXPECT_TRUE(Announcements(kFirstUser, 693).empty());

    EXPECT_EQ(Use(kFirstUser, kFirstUser, Hold(g, 701, 1)), 1);
    ASSERT_NE(skilltest::BuffSlotOf(g, 226), nullptr);
    EXPECT_EQ(skilltest::BuffSlotOf(g, 226)->Duration, 50);
    EXPECT_EQ(skilltest::BuffSlotOf(g, 226)->Value1, 500);
}

TEST_F(MasterUse, TheSplashHitsAroundTheTargetWithinItsSpreadOfDelays)
{
    OBJECT_DATA& lord = Master(kFirstUser, 4, "Lord");
    OBJECT_DATA& t = Monster(0, 30, 0, 121, 120);
    Sees(lord, t, 0);
    Sees(lord, Monster(1, 30, 0, 120, 122), 1);
    Sees(lord, Monster(2, 30, 0, 125, 120), 2);
    EXPECT_EQ(Use(kFirstUser, 0, Hold(lord, 508, 1)), 1);
    const auto delayed = DelayedOf(kFirstUser);
    ASSERT_EQ(delayed.size(), 2u);
    EXPECT_EQ(delayed[0].target, 0);
    EXPECT_EQ(delayed[1].target, 1);
    for (int i = 0; i < 2; ++i)
    {
        const uint64_t after = gObjDelayedMessages[kFirstUser][i].Due - Now();
        EXPECT_GE(after, 500u);
        EXPECT_LE(after, 799u);
    }
}

TEST_F(MasterUse, BadIndexesOfTheBarragesAreLoggedWithTheAccountThereIs)
{
    OBJECT_DATA& u = Master(kFirstUser, 7, "Lancer");
    CMagicInf& barrage = Hold(u, 688, 1);
    MLS_SkillBarrageJustOneTarget(kTotal + 1, &barrage, 0);
    EXPECT_TRUE(Logged("[InvalidIndex][MLS_SkillBarrageJustOneTarget] Index :" + std::to_string(kTotal + 1) +
                       ", AccountID :  "));
    MLS_SkillBarrageJustOneTarget(kFirstUser, &barrage, kTotal + 1);
    EXPECT_TRUE(Logged("[InvalidTargetIndex][MLS_SkillBarrageJustOneTarget] Index :" + std::to_string(kFirstUser) +
                       " , AccountID : Lancer "));
    MLS_SkillMonkBarrageJustOneTarget(kFirstUser, &barrage, -3);
    EXPECT_TRUE(Logged("[InvalidTargetIndex][MLS_SkillMonkBarrageJustOneTarget] Index :" +
                       std::to_string(kFirstUser) + " , AccountID : Lancer"));
}

TEST_F(MasterUse, ASummonLinkToAnythingButTheCastersSummonIsDroppedNotKeptForever)
{
    OBJECT_DATA& u = Master(kFirstUser, 2, "Elf");
    Row(432, 1, 0);
    CMagicInf& summon = Hold(u, 432, 1);
    u.SummonIndex = kFirstUser + 1; // another user: no summon of this caster
    Master(kFirstUser + 1, 1, "Other");
    EXPECT_EQ(Use(kFirstUser, kFirstUser, summon), 1);
    EXPECT_EQ(u.SummonIndex, -1);
    const auto gone = FramesTo(kFirstUser, 0xC1, 0xF3);
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(gone[0], (std::vector<uint8_t>{0xC1, 0x05, 0xF3, 0x20, 0x00}));
    EXPECT_TRUE(Logged("[Summon Monster] [Elf][Elf] Try to Kill Summoned Monster"));
}

TEST_F(MasterUse, TheNearAreaHitsTheGuildWarOpponentsOfItsCaster)
{
    GUILD_DATA red;
    GUILD_DATA blue;
    red.Number = 1;
    blue.Number = 2;
    std::strcpy(red.Name, "Red");
    std::strcpy(blue.Name, "Blue");
    red.WarState = blue.WarState = 1;
    std::strcpy(red.TargetGuildName, "Blue");
    std::strcpy(blue.TargetGuildName, "Red");
    auto join = [](OBJECT_DATA& o, GUILD_DATA& g) {
        o.lpUserData->lpGuild = &g;
        o.lpUserData->GuildNumber = g.Number;
    };
    OBJECT_DATA& u = Master(kFirstUser, 5, "Caster");
    join(u, red);
    const struct
    {
        const char* name;
        GUILD_DATA* guild;
        int x;
        bool hit;
    } cases[] = {
        {"Enemy", &blue, 123, true},   // at war with the caster's guild
        {"Friend", &red, 122, false},  // the caster's own guild
        {"Loner", nullptr, 121, false}, // in no guild
    };
    std::vector<Delayed> expected;
    int position = 0;
    for (const auto& c : cases)
    {
        OBJECT_DATA& o = Master(kFirstUser + 1 + position, 1, c.name, c.x, 120);
        if (c.guild != nullptr)
            join(o, *c.guild);
        Sees(u, o, position++);
        if (c.hit)
            expected.push_back({50, o.m_Index, 456, 0});
    }
    CMagicInf& area = Hold(u, 456, 1);
    EXPECT_EQ(Use(kFirstUser, -1, area), 1);
    EXPECT_EQ(DelayedOf(kFirstUser), expected);
    // Once the war is over the opponent no longer counts: a second use queues nothing more.
    red.WarState = 0;
    EXPECT_EQ(Use(kFirstUser, -1, area), 1);
    EXPECT_EQ(DelayedOf(kFirstUser), expected);
}
