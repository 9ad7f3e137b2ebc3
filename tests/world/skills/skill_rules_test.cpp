// The skill rule tables: the delay list, the hit boxes, the safe-zone permissions, the cast-interval rule, the
// skill settings and the skill bonus script.
#include "skills_fixture.h"
#include "world/base/lua_host.h"
#include "world/data/skills/skill_delay.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_bonus_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace
{
using SkillRules = SkillsTest;
} // namespace

TEST_F(SkillRules, ADelayedSkillIsAllowedAgainOnlyAfterItsDelay)
{
    CSkillDelay delay;
    ASSERT_TRUE(delay.Check(17)); // Delay 1000
    Advance(500);
    EXPECT_FALSE(delay.Check(17)); // refused attempts do not move the last use
    Advance(500);
    EXPECT_FALSE(delay.Check(17));
    Advance(1);
    EXPECT_TRUE(delay.Check(17));
    for (int skill : {19, 800, 65535, -1})
    {
        EXPECT_TRUE(delay.Check(skill)) << skill;
        EXPECT_TRUE(delay.Check(skill)) << skill;
    }
    delay.Init();
    EXPECT_TRUE(delay.Check(17));
}

TEST_F(SkillRules, AHitBoxAnswersByHeadingAndOffset)
{
    std::string bytes(CSkillHitBox::kFileSize, '\0');
    // Heading step 35, the cell 10 right and 3 up; heading step 0, the cell itself.
    bytes[(35 * 21 + 13) * 21 + 20] = 1;
    bytes[(0 * 21 + 10) * 21 + 10] = 2;
    CSkillHitBox box;
    box.Load(dir_.Write("box.hit", bytes));
    EXPECT_TRUE(Logged("box.hit file loaded"));
    struct Case
    {
        int angle, x1, y1, x2, y2;
        int answer;
    };
    for (const Case& c : {Case{359, 5, 5, 15, 8, 1}, Case{350, 5, 5, 15, 8, 1}, Case{360, 5, 5, 15, 8, 0},
                          Case{349, 5, 5, 15, 8, 0}, Case{-5, 4, 4, 4, 4, 2}, Case{9, 4, 4, 4, 4, 2},
                          Case{-10, 4, 4, 4, 4, 0}, Case{359, 5, 5, 16, 8, 0}, Case{0, 4, 4, 4, 15, 0}})
        EXPECT_EQ(box.HitCheck(c.angle, c.x1, c.y1, c.x2, c.y2), c.answer) << c.angle << " " << c.x2 << "," << c.y2;
}

TEST_F(SkillRules, AHitBoxFileOfTheWrongSizeIsRefusedAndTheTableKept)
{
    std::string bytes(CSkillHitBox::kFileSize, '\1');
    CSkillHitBox box;
    box.Load(dir_.Write("box.hit", bytes));
    for (size_t size : {CSkillHitBox::kFileSize - 1, CSkillHitBox::kFileSize + 1})
    {
        box.Load(dir_.Write("bad.hit", std::string(size, '\0')));
        EXPECT_EQ(box.HitCheck(0, 0, 0, 0, 0), 1);
    }
    EXPECT_EQ(LoggedCount("Wrong file size - "), 2);
    box.Load(dir_.File("missing.hit"));
    EXPECT_TRUE(Logged("missing.hit file load fail"));
    EXPECT_EQ(box.HitCheck(0, 0, 0, 0, 0), 1);
}

TEST_F(SkillRules, TheSampleHitBoxesAreWhatTheirGeneratorWrites)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string command = std::string("/usr/bin/python3 ") + source + "/tools/hitbox_gen/hitbox_gen.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "stale hit boxes: run tools/hitbox_gen/hitbox_gen.py";
    CSkillHitBox spear;
    spear.Load(skilltest::SampleData("Character/Skills/SkillSpear.hit"));
    // Straight ahead on heading 270 (+x) lies in the thrust, behind it not.
    EXPECT_NE(spear.HitCheck(275, 100, 100, 103, 100), 0);
    EXPECT_EQ(spear.HitCheck(275, 100, 100, 97, 100), 0);
}

TEST_F(SkillRules, TheSafeZoneRuleAllowsASkillOnlyInItsAreas)
{
    gSkillSafeZoneUse.Load(dir_.Write("area.xml", R"(<SkillUseArea>
        <Skill ID="48"><Area MapNumber="0" StartX="100" StartY="110" EndX="100" EndY="120"/></Skill>
        <Other ID="17"/>
        <Skill ID="48"><Area MapNumber="2" StartX="0" StartY="0" EndX="255" EndY="255"/></Skill>
      </SkillUseArea>)"));
    CMagicInf life;
    life.Fill(48, 0);
    CMagicInf bolt;
    bolt.Fill(17, 0);
    struct Case
    {
        int map, x, y;
        const CMagicInf* slot;
        bool allowed;
    };
    for (const Case& c : {Case{0, 100, 110, &life, true}, Case{0, 100, 120, &life, true}, Case{0, 101, 115, &life, false},
                          Case{0, 100, 121, &life, false}, Case{2, 7, 7, &life, true}, Case{0, 100, 115, &bolt, false}})
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", c.map, c.x, c.y);
        EXPECT_EQ(gSkillSafeZoneUse.Allows(&u, c.slot), c.allowed) << c.map << " " << c.x << "," << c.y;
    }
}

TEST_F(SkillRules, AnEmptyListAllowsNothingAndABrokenFileNeverOpensTheSafeZones)
{
    CMagicInf life;
    life.Fill(48, 0);
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 100, 110);
    EXPECT_TRUE(gSkillSafeZoneUse.Allows(&u, &life)); // never loaded: off

    gSkillSafeZoneUse.Load(dir_.Write("broken.xml", "<SkillUseArea><Skill"));
    EXPECT_TRUE(Logged("Error loading"));
    EXPECT_FALSE(gSkillSafeZoneUse.Allows(&u, &life));

    gSkillSafeZoneUse.Load(dir_.Write("area.xml", R"(<SkillUseArea><Skill ID="48">
        <Area MapNumber="0" StartX="0" StartY="0" EndX="255" EndY="255"/></Skill></SkillUseArea>)"));
    EXPECT_TRUE(gSkillSafeZoneUse.Allows(&u, &life));
    gSkillSafeZoneUse.Load(dir_.Write("broken.xml", "<SkillUseArea><Skill"));
    EXPECT_TRUE(gSkillSafeZoneUse.Allows(&u, &life)); // the last good rule stays

    gSkillSafeZoneUse.Load(dir_.Write("none.xml", "<SkillUseArea/>"));
    EXPECT_FALSE(gSkillSafeZoneUse.Allows(&u, &life));
    gSkillSafeZoneUse.Load(dir_.Write("other.xml", "<Other/>"));
    EXPECT_FALSE(gSkillSafeZoneUse.Allows(&u, &life));
}

class CastInterval : public SkillsTest
{
protected:
    void Load(const std::string& attributes)
    {
        ASSERT_TRUE(gSkillUseTime.Load(dir_.Write("use.xml", "<SkillUseTime " + attributes + R"(>
            <Skill Number="17" MinMagicSpeed="0" MaxMagicSpeed="99" UseTime="300"/>
            <Skill Number="17" MinMagicSpeed="100" MaxMagicSpeed="200" UseTime="100"/>
          </SkillUseTime>)")));
    }
    OBJECT_DATA& Caster(int magicSpeed = 50)
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
        u.MagicSpeed = magicSpeed;
        u.lpUserData->LastCastTime = now_;
        u.lpUserData->FastCastCount = 0;
        return u;
    }
};

TEST_F(CastInterval, TooFastCastsCountFromTheLastAcceptedOneAndAnyAcceptedCastClearsTheCount)
{
    Load(R"(Enable="1" DisconnectUser="0" NumberOfCastsToDisconnect="2")");
    EXPECT_TRUE(Logged("[SkillUseTime] Loaded file"));
    OBJECT_DATA& u = Caster();
    Advance(100);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 17));
    Advance(100);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_EQ(u.lpUserData->FastCastCount, 2u);
    Advance(100); // 300 since the last accepted cast
    EXPECT_TRUE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_EQ(u.lpUserData->FastCastCount, 0u);
    Advance(10);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_TRUE(gSkillUseTime.CheckUseTime(&u, 26)); // a skill without a record is accepted
    EXPECT_EQ(u.lpUserData->FastCastCount, 0u);
    u.MagicSpeed = 150; // the second record: 100 ms
    Advance(120);
    EXPECT_TRUE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_EQ(u.Connected, PLAYER_PLAYING);
}

TEST_F(CastInterval, TheDisconnectSendsTheKickFirst)
{
    Load(R"(Enable="true" DisconnectUser="yes" NumberOfCastsToDisconnect="0")");
    OBJECT_DATA& u = Caster();
    Advance(10);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_TRUE(Logged("[SkillUseTime][ANTI-HACK] [Tess][Tess][] Used skill too fast 1 times -> Disconnect"));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xFA).size(), 1u);
}

TEST_F(CastInterval, TheRuleOffAnswersFalseAndKeepsNoTime)
{
    Load(R"(Enable="0" DisconnectUser="1")");
    OBJECT_DATA& u = Caster();
    const uint64_t before = u.lpUserData->LastCastTime;
    Advance(1000);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 26));
    EXPECT_EQ(u.lpUserData->LastCastTime, before);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&gObj[1], 26));
}

TEST_F(CastInterval, ABrokenFileKeepsTheRuleInForce)
{
    Load(R"(Enable="1" DisconnectUser="0")");
    EXPECT_FALSE(gSkillUseTime.Load(dir_.Write("broken.xml", "<SkillUseTime")));
    EXPECT_TRUE(Logged("File Load Error ("));
    OBJECT_DATA& u = Caster();
    Advance(10);
    EXPECT_FALSE(gSkillUseTime.CheckUseTime(&u, 17));
    EXPECT_EQ(u.lpUserData->FastCastCount, 1u);
}

TEST_F(SkillRules, TheSettingsFileGivesTheArrowManaAndAMissingFileItsDefaults)
{
    UseTestDataFolder();
    gSkillAdditionInfo.InfinityArrowSkillTime = 5;
    EXPECT_EQ(gSkillAdditionInfo.Load(), 1);
    EXPECT_TRUE(Logged("Error - cannot load"));
    EXPECT_EQ(gSkillAdditionInfo.InfinityArrowSkillTime, 600);
    EXPECT_EQ(gSkillAdditionInfo.FireScreamExplosionRate, 3000);
    dir_.Write("Character/Skills/SkillSettings.ini",
               "[SkillInfo]\nInfinityArraowMPConsumptionPlus2 = 4\nFireScreamSkill = 0\n");
    gSkillAdditionInfo.Load();
    EXPECT_EQ(gSkillAdditionInfo.ArrowManaPlus(2), 4);
    EXPECT_EQ(gSkillAdditionInfo.ArrowManaPlus(4), 0);
    EXPECT_EQ(gSkillAdditionInfo.FireScreamSkill, 0);
    EXPECT_TRUE(Logged("[Skill Addition Info] [Fire Scream] Use(0) : Explosion Distance(1) - Rate(3000)"));
}

TEST_F(SkillRules, TheBonusScriptGetsClassSkillAndTotalStatsOfUsersOnly)
{
    UseTestDataFolder();
    dir_.Write("Character/Skills/SkillSpec.lua", R"(
        function SkillSpec_GetBonusValue(class, skill, strength, dexterity, vitality, energy)
            return class * 100000 + skill * 100 + strength + dexterity + vitality + energy
        end)");
    CSkillSpecialize spec;
    ASSERT_TRUE(spec.Load());
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    u.Class = 2;
    u.Strength = 10;
    u.AddStrength = 1;
    u.Dexterity = 20;
    u.Vitality = 30;
    u.Energy = 40;
    u.AddEnergy = 2;
    EXPECT_EQ(spec.Bonus(&u, 26), 200000 + 2600 + 103);
    EXPECT_EQ(spec.Bonus(&gObj[1], 26), 0);
    EXPECT_EQ(spec.Bonus(nullptr, 26), 0);
}
