// Monster skills: the three loaders and their references, the skill elements forced on a target, and the imperial
// guardian healer's choice of whom it heals.
#include "monster_fixture.h"

#include "world/data/items/item.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/buff_operations.h"
#include "world/objects/object_state.h"
#include "world/objects/object_tick.h"
#include "world/data/skills/buff_script_loader.h"

namespace
{
class MonsterSkillTest : public MonsterTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        MonsterTest::SetUp();
        gBuffScriptLoader.Load(files_.Write(
            "BuffEffectManager.xml", "<BuffEffectManager><General><Buff Index=\"61\" EffectType=\"61\" Name=\"Stun\"/>"
                                     "<Buff Index=\"63\" EffectType=\"63\" Name=\"Guard\"/></General></BuffEffectManager>"));
        LoadMonsters(MonsterRow(13, "Golem", "HP=\"5000\"") + MonsterRow(2, "Hound"));
        m_ = &Monster(0, 13, 0, 60, 42);
        m_->PosNum = -1;
        ASSERT_EQ(gObjInitMonsterByClass(0, 13), 1);
        m_->STATE = OBJ_STATE_PRESENT;
        t_ = &User(kUser, "target", 0, 61, 42);
        t_->MaxLife = 2000;
        t_->Life = 1000;
        t_->Defense = 40;
        SeeEachOther(0, kUser);
    }
    void TearDown() override
    {
        LoadElements("");
        LoadUnits("");
        LoadSkills("");
        gBuffScriptLoader.Load(files_.Write("NoBuffs.xml", "<BuffEffectManager />"));
        MonsterTest::TearDown();
    }

    void LoadElements(const std::string& rows)
    {
        TMonsterSkillElement::LoadData(
            files_.Write("Monster_Skill_Element.xml", "<MonsterSkill>" + rows + "</MonsterSkill>"));
    }
    void LoadUnits(const std::string& rows)
    {
        TMonsterSkillUnit::LoadData(files_.Write("Monster_Skill_Unit.xml", "<MonsterSkill>" + rows + "</MonsterSkill>"));
    }
    void LoadSkills(const std::string& rows)
    {
        TMonsterSkillManager::LoadData(files_.Write("Monster_Skill.xml", "<MonsterSkill>" + rows + "</MonsterSkill>"));
    }
    // Element 1 from its attributes, forced by the golem on the target.
    TMonsterSkillElement& Force(const std::string& attributes)
    {
        const std::string rate = attributes.find("SuccessRate") == std::string::npos ? " SuccessRate=\"100\"" : "";
        LoadElements("<Element Number=\"1\" " + attributes + rate + " />");
        TMonsterSkillElement* e = TMonsterSkillElement::FindSkillElement(1);
        EXPECT_NE(e, nullptr);
        e->ForceSkillElement(0, kUser);
        return *e;
    }
    void Wear(int position, int code, float durability)
    {
        CItem& item = t_->pInventory[position];
        item.m_Code = code;
        item.m_Durability = durability;
    }

    OBJECT_DATA* m_ = nullptr;
    OBJECT_DATA* t_ = nullptr;
};

struct ImmediateCase
{
    const char* name;
    const char* attributes;
    int wornCode; // at position 9, -1 none
    float wornDurability;
    bool killed;
    double life; // expected when not killed; -1 not checked (an ordinary hit landed or missed)
};

class MonsterSkillElementTest : public MonsterSkillTest, public ::testing::WithParamInterface<ImmediateCase>
{
};

TEST_P(MonsterSkillElementTest, TheElementChangesTheTargetAsItsTypeSays)
{
    const ImmediateCase& c = GetParam();
    if (c.wornCode >= 0)
        Wear(9, c.wornCode, c.wornDurability);
    Force(c.attributes);
    if (c.killed)
        EXPECT_EQ(t_->Life, 0);
    else if (c.life >= 0)
        EXPECT_EQ(t_->Life, c.life);
    else
        EXPECT_GT(t_->Life, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MonsterSkillElementTest,
    ::testing::Values(
        ImmediateCase{"LifeDownByValue", "Type=\"2\" IncAndDecType=\"12\" IncAndDecValue=\"30\"", -1, 0, false, 970},
        ImmediateCase{"LifeUpByPercent", "Type=\"2\" IncAndDecType=\"1\" IncAndDecValue=\"10\"", -1, 0, false, 1100},
        ImmediateCase{"LifeNeverBelowZero", "Type=\"2\" IncAndDecType=\"12\" IncAndDecValue=\"5000\"", -1, 0, true, 0},
        ImmediateCase{"LifeNeverAboveMaximum", "Type=\"2\" IncAndDecType=\"11\" IncAndDecValue=\"5000\"", -1, 0, false,
                      2000},
        ImmediateCase{"UnknownTypeNothing", "Type=\"33\" IncAndDecType=\"12\" IncAndDecValue=\"30\"", -1, 0, false, 1000},
        ImmediateCase{"RateMinusOneNever", "Type=\"2\" SuccessRate=\"-1\" IncAndDecType=\"12\" IncAndDecValue=\"30\"",
                      -1, 0, false, 1000},
        ImmediateCase{"DeathTouchKillsTheUnprotected", "Type=\"20\" IncAndDecType=\"13\" IncAndDecValue=\"28\"", -1, 0,
                      true, 0},
        ImmediateCase{"DeathTouchSparesTheWearer", "Type=\"20\" IncAndDecType=\"13\" IncAndDecValue=\"28\"", 6684, 1,
                      false, -1},
        ImmediateCase{"JewelTouchSparesOnlyAWornJewel", "Type=\"24\" IncAndDecType=\"13\" IncAndDecValue=\"28\"", 6684,
                      0, true, 0},
        ImmediateCase{"DeathTouchWithoutItemSparesEveryone", "Type=\"22\"", -1, 0, false, -1}),
    [](const ::testing::TestParamInfo<ImmediateCase>& info) { return std::string(info.param.name); });

// The golem's skill forces a lasting life change on the target: once at the element, then on each second of the
// per-second pass while its time lasts. An amount stays the amount; a percent takes (or gives) that percent of the
// life of each moment.
TEST_F(MonsterSkillTest, ALastingLifeChangeAppliesOnceAtTheElementAndThenEachSecond)
{
    struct Case
    {
        const char* what;
        int t, v;
        std::vector<int> lives; // sent at the element, then on each second
    };
    const Case cases[] = {
        {"an amount taken", 112, 100, {900, 800, 700, 600, 500}},
        {"an amount given", 111, 100, {1100, 1200, 1300, 1400, 1500}},
        {"ten percent of the life of each moment given", 101, 10, {1100, 1210, 1331, 1464, 1610}},
        {"ten percent of the life of each moment taken", 102, 10, {900, 810, 729, 656, 590}},
    };
    const auto refill = [](int life) {
        std::vector<uint8_t> f = {0xC1, 0x14, 0x26, 0xFF, static_cast<uint8_t>(life >> 8), static_cast<uint8_t>(life)};
        f.resize(20, 0);
        for (int i = 0; i < 4; ++i)
            f[12 + i] = static_cast<uint8_t>(life >> (8 * i));
        return f;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadElements("<Element Number=\"5\" Type=\"2\" SuccessRate=\"100\" IncAndDecType=\"" + std::to_string(c.t) +
                     "\" IncAndDecValue=\"" + std::to_string(c.v) + "\" ContinuanceTime=\"5\" />");
        // The unit holds its elements: it is read again with the new one.
        LoadUnits("<Unit Number=\"3\" ScopeType=\"-1\" ElementSlot0=\"5\" ElementSlot1=\"-1\" ElementSlot2=\"-1\" "
                  "ElementSlot3=\"-1\" ElementSlot4=\"-1\" />");
        LoadSkills("<Skill MonsterIndex=\"13\" Type0=\"0\" Unit0=\"3\" Type1=\"9\" Type2=\"9\" Type3=\"9\" "
                   "Type4=\"9\" Type5=\"9\" Type6=\"9\" Type7=\"9\" Type8=\"9\" Type9=\"9\" Unit1=\"-1\" "
                   "Unit2=\"-1\" Unit3=\"-1\" Unit4=\"-1\" Unit5=\"-1\" Unit6=\"-1\" Unit7=\"-1\" Unit8=\"-1\" "
                   "Unit9=\"-1\" />");
        t_->Life = 1000;
        ClearSent();
        TMonsterSkillManager::UserMonsterSkill(0, kUser, 0);
        for (int second = 1; second <= 6; ++second)
        {
            Advance(1000);
            gObjSecondProc();
        }
        std::vector<std::vector<uint8_t>> expected;
        for (int life : c.lives)
            expected.push_back(refill(life));
        EXPECT_EQ(FramesTo(kUser, 0xC1, 0x26), expected) << "CT 5: one application and four more";
        EXPECT_EQ(static_cast<int>(t_->Life), c.lives.back());
        EXPECT_EQ(t_->ElementLifeChangeTime, 0);
        EXPECT_EQ(t_->ElementLifeChange, 0);
    }
}

TEST_F(MonsterSkillTest, ADefenceModifierLastsItsSecondsThenClears)
{
    Force("Type=\"5\" IncAndDecType=\"12\" IncAndDecValue=\"50\" ContinuanceTime=\"10\"");
    EXPECT_EQ(t_->ElementDefenseMod, -50);
    for (int second = 0; second < 9; ++second)
        gObjSkillElementTick(t_);
    EXPECT_EQ(t_->ElementDefenseMod, -50);
    gObjSkillElementTick(t_);
    EXPECT_EQ(t_->ElementDefenseMod, 0);
    EXPECT_EQ(t_->ElementDefenseModTime, 0);
}

TEST_F(MonsterSkillTest, AccumulatedAttackAddsUpAndRestartsItsTime)
{
    Force("Type=\"26\" IncAndDecValue=\"15\" ContinuanceTime=\"3\"");
    gObjSkillElementTick(t_);
    Force("Type=\"26\" IncAndDecValue=\"15\" ContinuanceTime=\"3\"");
    EXPECT_EQ(t_->ElementAttackMod, 30);
    EXPECT_EQ(t_->ElementAttackModTime, 3);
    for (int second = 0; second < 3; ++second)
        gObjSkillElementTick(t_);
    EXPECT_EQ(t_->ElementAttackMod, 0);
}

TEST_F(MonsterSkillTest, APushBackWithoutDistanceTakesThreeAndKeepsThree)
{
    TMonsterSkillElement& e = Force("Type=\"9\" NullifiedMagic=\"0\" IncAndDecValue=\"0\"");
    EXPECT_EQ(e.IncAndDecValue, 3);
    EXPECT_EQ(t_->X, 63) << "a user is pushed two of the cells";
}

// A delayed element waits as a message queued on the caster: the object tick delivers it once its delay has
// passed, with no pass of its own for pending effects.
TEST_F(MonsterSkillTest, ADelayedPushBackWaitsOnTheCastersQueueForTheObjectTick)
{
    Force("Type=\"9\" NullifiedMagic=\"300\" IncAndDecValue=\"3\"");
    EXPECT_EQ(t_->X, 61) << "nothing at once";
    gObjTick();
    EXPECT_EQ(t_->X, 61) << "not before its delay";
    Advance(301);
    gObjTick();
    EXPECT_EQ(t_->X, 63) << "pushed when its message is due";
}

TEST_F(MonsterSkillTest, AStunHoldsTheTargetAndAStunnedMonsterDoesNotTeleport)
{
    Force("Type=\"0\" ContinuanceTime=\"2\"");
    EXPECT_TRUE(gObjHasBuffEffect(t_, 61));
    gObjAddBuffEffect(m_, 61, 0, 0, 0, 0, 10, 0, -1);
    const int16_t x = m_->X;
    Force("Type=\"17\"");
    EXPECT_EQ(m_->X, x);
    EXPECT_EQ(m_->Teleport, 0);
}

TEST_F(MonsterSkillTest, UnitsCountOnlyFoundElementsAndRunTheCountedSlots)
{
    LoadElements("<Element Number=\"5\" Type=\"2\" SuccessRate=\"100\" IncAndDecType=\"12\" IncAndDecValue=\"10\" />"
                 "<Element Number=\"7\" Type=\"2\" SuccessRate=\"100\" IncAndDecType=\"12\" IncAndDecValue=\"500\" />");
    LoadUnits("<Unit Number=\"3\" ScopeType=\"-1\" ElementSlot0=\"5\" ElementSlot1=\"99\" ElementSlot2=\"7\" "
              "ElementSlot3=\"-1\" />");
    EXPECT_TRUE(Logged("[Monster Skill Unit] - Not Found SkillElement (99)"));
    EXPECT_TRUE(Logged("[Monster Skill Unit] - Not Found SkillElement (0)")) << "a missing slot reads 0";
    TMonsterSkillUnit* unit = TMonsterSkillUnit::FindSkillUnit(3);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->ElementCount, 2);
    unit->RunSkillUnit(0, kUser);
    EXPECT_EQ(t_->Life, 990) << "element 7 sits beyond the count";
    EXPECT_TRUE(Logged("[Monster SkillUnit] SkillElement is NULL"));

    LoadSkills("<Skill MonsterIndex=\"13\" Type0=\"0\" Unit0=\"3\" Type1=\"9\" Type2=\"9\" Type3=\"9\" Type4=\"9\" Type5=\"9\" Type6=\"9\" Type7=\"9\" Type8=\"9\" Type9=\"9\" Unit1=\"-1\" Unit2=\"-1\" Unit3=\"-1\" Unit4=\"-1\" "
               "Unit5=\"-1\" Unit6=\"-1\" Unit7=\"-1\" Unit8=\"-1\" Unit9=\"-1\" />"
               "<Skill MonsterIndex=\"1200\" /><Skill MonsterIndex=\"999\" Unit0=\"150\" />");
    EXPECT_TRUE(Logged("[Monster Manager] - MonsterIndex(1200) Error"));
    EXPECT_TRUE(Logged("Invalid SkillInfo : MIndex(999)"));
    EXPECT_TRUE(TMonsterSkillManager::CheckMonsterSkill(13));
    EXPECT_FALSE(TMonsterSkillManager::CheckMonsterSkill(2));
    EXPECT_EQ(TMonsterSkillManager::PickSkillUnitByType(0, 1), nullptr);
    EXPECT_EQ(TMonsterSkillManager::PickSkillUnitByType(0, 0), unit);

    ClearSent();
    TMonsterSkillManager::UserMonsterSkill(0, kUser, 0);
    EXPECT_EQ(t_->Life, 980);
    const auto shown = FramesTo(kUser, 0xC1, 0x69);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<uint8_t>{0xC1, 0x0A, 0x69, 0x00, 3, 0, 0, 0, kUser, 0}));
    TMonsterSkillManager::UserMonsterSkill(kFirstUser, kUser, 0);
    EXPECT_TRUE(Logged("[TMonsterSkillManager][UserMonsterSkill] error: iIndex(6)"));
}

TEST_F(MonsterSkillTest, AnAreaUnitReachesTheUsersWithinItsScope)
{
    LoadElements("<Element Number=\"5\" Type=\"2\" SuccessRate=\"100\" IncAndDecType=\"12\" IncAndDecValue=\"10\" />");
    LoadUnits("<Unit Number=\"4\" ScopeType=\"0\" ScopeValue=\"3\" ElementSlot0=\"5\" ElementSlot1=\"-1\" "
              "ElementSlot2=\"-1\" ElementSlot3=\"-1\" ElementSlot4=\"-1\" />");
    LoadSkills("<Skill MonsterIndex=\"13\" Type0=\"0\" Unit0=\"4\" Type1=\"9\" Type2=\"9\" Type3=\"9\" Type4=\"9\" Type5=\"9\" Type6=\"9\" Type7=\"9\" Type8=\"9\" Type9=\"9\" Unit1=\"-1\" Unit2=\"-1\" Unit3=\"-1\" Unit4=\"-1\" "
               "Unit5=\"-1\" Unit6=\"-1\" Unit7=\"-1\" Unit8=\"-1\" Unit9=\"-1\" />");
    OBJECT_DATA& far = User(kUser + 1, "far", 0, 63, 42);
    far.Life = 1000;
    far.MaxLife = 2000;
    SeeEachOther(0, kUser + 1);
    TMonsterSkillManager::UserMonsterSkill(0, kUser, 0);
    EXPECT_EQ(t_->Life, 990);
    EXPECT_EQ(far.Life, 1000) << "distance 3 lies outside a reach of 3";
}
TEST_F(MonsterSkillTest, TheImperialHealerHealsAZoneMonsterThatMayBeAttackedLessThanSixCellsAway)
{
    // Class 519 asks for its kind 44; its unit 46 raises the life of whom it heals by 10.
    LoadElements("<Element Number=\"5\" Type=\"2\" SuccessRate=\"100\" IncAndDecType=\"11\" IncAndDecValue=\"10\" />");
    LoadUnits("<Unit Number=\"46\" ScopeType=\"-1\" ElementSlot0=\"5\" ElementSlot1=\"-1\" ElementSlot2=\"-1\" "
              "ElementSlot3=\"-1\" ElementSlot4=\"-1\" />");
    LoadSkills("<Skill MonsterIndex=\"519\" Type0=\"44\" Unit0=\"46\" Type1=\"9\" Type2=\"9\" Type3=\"9\" Type4=\"9\" "
               "Type5=\"9\" Type6=\"9\" Type7=\"9\" Type8=\"9\" Type9=\"9\" Unit1=\"-1\" Unit2=\"-1\" Unit3=\"-1\" "
               "Unit4=\"-1\" Unit5=\"-1\" Unit6=\"-1\" Unit7=\"-1\" Unit8=\"-1\" Unit9=\"-1\" />");
    constexpr int kMap = 69;
    OBJECT_DATA& healer = Monster(1, 519, kMap, 50, 50);
    healer.ImperialGuardianZone = 0;
    const struct
    {
        const char* name;
        int dx, dy;
        uint8_t attackable;
        bool healed;
    } cases[] = {
        {"five cells away", 5, 0, 1, true},
        {"five cells on the diagonal (4, 4: 5.66)", 4, 4, 1, true},
        {"six cells away", 6, 0, 1, false},
        {"near but not to be attacked", 3, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& ally = Monster(2, 514, kMap, 50 + c.dx, 50 + c.dy);
        ally.MaxLife = 100;
        ally.Life = 50;
        g_ImperialGuardian.ZoneForTest(0).Monsters = {{1, 1, 1}, {2, 1, c.attackable}};
        TMonsterSkillManager::UserMonsterSkill(1, kUser, 44);
        EXPECT_EQ(ally.Life, c.healed ? 60 : 50);
    }
    g_ImperialGuardian.ZoneForTest(0).Monsters.clear();
}
} // namespace
