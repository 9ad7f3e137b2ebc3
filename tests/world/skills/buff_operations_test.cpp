// The buffs of an object: one buff per group, the packed slots and the buff count, the per-second upkeep and
// its countdowns, the immunities, the clearing rules, the queries, and the client message of each change.
#include "skills_fixture.h"
#include "world/data/items/item_add_option.h"

#include <algorithm>

namespace
{
class BuffSlots : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        options_ = std::make_unique<CItemAddOption>(gItemAddOption);
        gItemAddOption.LoadScript(dir_.Write("ItemOptionManager.xml", R"(<ItemOptionManager><Section ID="6">
            <Item Cat="14" Index="72" Option1="1" Value1="15" Option2="3" Value2="4" Time="1800"/>
          </Section></ItemOptionManager>)"));
    }
    void TearDown() override
    {
        gItemAddOption = *options_;
        SkillsTest::TearDown();
    }

    OBJECT_DATA& Player() { return User(kFirstUser, "Tess", 0, 120, 120); }
    // A monster keeps figures the tests set (no recalculation runs for it).
    OBJECT_DATA& Beast(int cls = 30) { return Monster(1, cls, 0, 121, 120); }

    // The buff messages (C1 20 2D) to the player, as (operation, buff) pairs.
    std::vector<std::pair<int, int>> BuffMessages()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : FramesTo(kFirstUser, 0xC1, 0x2D))
            out.emplace_back(f[8], f[16]);
        return out;
    }

private:
    std::unique_ptr<CItemAddOption> options_;
};

using Op = std::pair<int, int>;
} // namespace

TEST_F(BuffSlots, ABuffOfAHeldGroupReplacesTheHeldOneWithoutCountingTwice)
{
    OBJECT_DATA& u = Player();
    ASSERT_TRUE(gObjAddBuffEffect(&u, 161, 3, 10, 0, 0, 60, 77, -1));
    ASSERT_TRUE(gObjAddBuffEffect(&u, 162, 3, 15, 0, 0, 60, 88, -1));
    EXPECT_EQ(Slots(u), std::vector<int>({162}));
    EXPECT_EQ(u.BuffCount, 1);
    EXPECT_EQ(BuffMessages(), (std::vector<Op>{{0, 161}, {2, 161}, {0, 162}}));
    // The replaced buff's effects are taken back: only the new value stands.
    EXPECT_EQ(gObjGetTotalBuffEffectValue(&u, 3), 15);
    const auto replaced = FramesTo(kFirstUser, 0xC1, 0x2D)[1];
    EXPECT_EQ(skilltest::Le16(replaced, 30), 88); // the replaced-notice value of the new buff's add
}

TEST_F(BuffSlots, TheAddMessageCarriesGroupEffectTimeAndValue)
{
    OBJECT_DATA& u = Player();
    ASSERT_TRUE(gObjAddBuffEffect(&u, 162, 3, 300, 9, 1, 45, 0, -1));
    const auto frames = FramesTo(kFirstUser, 0xC1, 0x2D);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<uint8_t> expected = {0xC1, 32, 0x2D, 0,  161, 0, 3, 0, 0, 0, 0, 0, 45, 0, 0, 0,
                                           162,  0,  0,    0,  0,   0, 0, 0, 0, 0, 0, 0, 0,  0, 44, 1};
    EXPECT_EQ(frames[0], expected);
    // The viewport's buff state follows: on for an add.
    const auto state = FramesTo(kFirstUser, 0xC1, 0x07);
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(state.back(), (std::vector<uint8_t>{0xC1, 0x07, 0x07, 1, 0, kFirstUser, 162}));

    ClearSent();
    ASSERT_TRUE(gObjRemoveBuffEffect(&u, 162));
    const auto removed = FramesTo(kFirstUser, 0xC1, 0x2D);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0][8], 1);
    EXPECT_EQ(skilltest::Le16(removed[0], 4), 0);
    EXPECT_EQ(skilltest::Le16(removed[0], 6), 161); // the group travels in the effect word
}

TEST_F(BuffSlots, RemovingTheFirstOfThreeMovesTheOthersDown)
{
    OBJECT_DATA& u = Beast();
    for (int buff : {1, 2, 4})
        ASSERT_TRUE(Add(u, buff));
    ASSERT_TRUE(gObjRemoveBuffEffect(&u, 1));
    EXPECT_EQ(Slots(u), std::vector<int>({2, 4}));
    EXPECT_EQ(u.BuffCount, 2);
    EXPECT_FALSE(gObjRemoveBuffEffect(&u, 1));
    EXPECT_EQ(u.BuffCount, 2);
    EXPECT_FALSE(gObjRemoveBuffEffect(&u, 9)); // no row
}

TEST_F(BuffSlots, AddingToAFullSetOfSlotsIsRefusedAndNotCounted)
{
    std::string xml = "<BuffEffectManager><General>";
    for (int buff = 1; buff <= 40; ++buff)
        xml += "<Buff Index=\"" + std::to_string(buff) + "\" EffectType=\"" + std::to_string(buff) + "\"/>";
    LoadBuffs(xml + "</General></BuffEffectManager>");
    OBJECT_DATA& u = Player();
    for (int buff = 1; buff <= 32; ++buff)
        ASSERT_TRUE(Add(u, buff)) << buff;
    ClearSent();
    EXPECT_FALSE(Add(u, 33));
    EXPECT_EQ(u.BuffCount, 32);
    EXPECT_TRUE(BuffMessages().empty());
    EXPECT_TRUE(Logged("BuffIndex : 33 not added: every buff slot is taken"));
    // A buff of a held group still replaces it.
    LoadBuffs(xml + "<Buff Index=\"41\" EffectType=\"5\"/></General></BuffEffectManager>");
    EXPECT_TRUE(Add(u, 41));
    EXPECT_FALSE(gObjHasBuffEffect(&u, 5));
    EXPECT_EQ(u.BuffCount, 32);
}

TEST_F(BuffSlots, TheUpkeepCountsDownAndRemovesExpiredBuffs)
{
    OBJECT_DATA& u = Beast();
    ASSERT_TRUE(Add(u, 1, 0, 0, 0, 0, 1));
    ASSERT_TRUE(Add(u, 4, 0, 0, 0, 0, 2));
    ASSERT_TRUE(Add(u, 2, 0, 0, 0, 0, BUFF_DURATION_ENDLESS));
    gObjCheckBuffEffectList(&u);
    // 1 expired; 4 moved into its position and was not counted down in that pass.
    EXPECT_EQ(Slots(u), std::vector<int>({4, 2}));
    EXPECT_EQ(u.Buffs[0].Duration, 2);
    gObjCheckBuffEffectList(&u);
    gObjCheckBuffEffectList(&u);
    EXPECT_EQ(Slots(u), std::vector<int>({2}));
    for (int i = 0; i < 100; ++i)
        gObjCheckBuffEffectList(&u);
    EXPECT_EQ(u.Buffs[0].Duration, BUFF_DURATION_ENDLESS);
}

TEST_F(BuffSlots, PoisonActsEveryThirdSecond)
{
    OBJECT_DATA& m = Beast();
    m.Life = m.MaxLife = 1000;
    m.LastAttacker = nullptr;
    ASSERT_TRUE(Add(m, 55, 18, 10, 0, 0, 9));
    std::vector<int> lifeByTick;
    for (int i = 0; i < 9; ++i)
    {
        gObjCheckBuffEffectList(&m);
        lifeByTick.push_back(static_cast<int>(m.Life));
    }
    EXPECT_EQ(lifeByTick, (std::vector<int>{990, 990, 990, 980, 980, 980, 970, 970, 970}));
    EXPECT_FALSE(gObjHasBuffEffect(&m, 55));
}

TEST_F(BuffSlots, EvasionAndBossesRefuseTheirDebuffs)
{
    OBJECT_DATA& u = Player();
    ASSERT_TRUE(Add(u, 214));
    EXPECT_FALSE(Add(u, 65));
    EXPECT_TRUE(Logged("Not  Apply This Debuff During Evasion Buff, BuffIndex: [65]"));
    EXPECT_TRUE(Add(u, 55));

    struct Case
    {
        int cls;
        double lifePercent;
        int buff;
        bool accepted;
    };
    for (const Case& c : {Case{275, 60, 55, false}, Case{275, 70, 55, true}, Case{275, 90, 56, false},
                          Case{30, 10, 55, true}, Case{748, 10, 57, false}})
    {
        OBJECT_DATA& m = Beast(c.cls);
        m.MaxLife = 1000;
        m.Life = c.lifePercent * 10;
        EXPECT_EQ(Add(m, c.buff), c.accepted) << c.cls << " at " << c.lifePercent << "% with " << c.buff;
    }
}

TEST_F(BuffSlots, ClearTypesRemoveTheirSets)
{
    struct Case
    {
        int clearType;
        std::vector<int> left;
    };
    for (const Case& c : {Case{2, {}}, Case{5, {120, 130, 55, 56}}, Case{6, {29, 120}}, Case{3, {29, 104, 120, 130}},
                          Case{1, {}}, Case{9, {29, 104, 120, 130, 55, 56}}})
    {
        OBJECT_DATA& m = Beast();
        for (int buff : {29, 104, 120, 130, 55, 56})
            ASSERT_TRUE(Add(m, buff));
        ASSERT_TRUE(gObjRemoveBuffsByClearType(&m, c.clearType));
        EXPECT_EQ(Slots(m), c.left) << c.clearType;
    }
}

TEST_F(BuffSlots, AClearByClassNeitherCountsNorTellsAndAnOverlargeCountIsMadeTrueAgain)
{
    OBJECT_DATA& u = Player();
    for (int buff : {55, 56, 1})
        ASSERT_TRUE(Add(u, buff));
    ClearSent();
    gObjRemoveBuffsByClearType(&u, 3);
    EXPECT_EQ(Slots(u), std::vector<int>({1}));
    EXPECT_EQ(u.BuffCount, 3);
    EXPECT_TRUE(BuffMessages().empty());
    // The remaining buffs are told to the viewport again.
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x07).size(), 1u);

    u.BuffCount = 200;
    gObjRemoveBuffsByClearType(&u, 9);
    EXPECT_EQ(u.BuffCount, 1);
}

TEST_F(BuffSlots, CountdownAndOldestScansStayInsideTheSlots)
{
    OBJECT_DATA& m = Beast();
    m.BuffCount = 200; // an upper bound far past the 32 slots
    m.Buffs[31] = BuffSlot{57, 57, 0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(gObjCountDownBuff57(&m));
    EXPECT_EQ(m.Buffs[31].Duration, 0);
    EXPECT_TRUE(gObjCountDownBuff57(&m));
    EXPECT_FALSE(gObjHasBuffEffect(&m, 57));
    EXPECT_FALSE(gObjCountDownBuff57(&m));
    gObjRemoveOldestTypeOneBuff(&m);
}

TEST_F(BuffSlots, TheOldestItemBuffGoesFirst)
{
    OBJECT_DATA& m = Beast();
    ASSERT_TRUE(Add(m, 152));
    Advance(10);
    ASSERT_TRUE(Add(m, 151));
    Advance(10);
    ASSERT_TRUE(Add(m, 150));
    gObjRemoveOldestTypeOneBuff(&m);
    EXPECT_EQ(Slots(m), std::vector<int>({152, 150}));
}

TEST_F(BuffSlots, QueriesReadTheSlotsOfObjectsInPlay)
{
    OBJECT_DATA& m = Beast();
    ASSERT_TRUE(Add(m, 1, 3, 10, 7, 2));
    ASSERT_TRUE(Add(m, 2, 7, 4, 3, 15));
    EXPECT_EQ(gObjGetTotalBuffEffectValue(&m, 3), 25);
    EXPECT_EQ(gObjGetTotalBuffEffectValue(&m, 7), 6);
    int v1 = 0;
    int v2 = 0;
    EXPECT_TRUE(gObjGetBuffEffectValue(&m, 2, &v1, &v2));
    EXPECT_EQ(v1, 4);
    EXPECT_EQ(v2, 15);
    EXPECT_TRUE(gObjHasBuffWithValue(&m, 1, 9));
    EXPECT_TRUE(gObjHasBuffWithValue(&m, 1, 10)); // its second value is above 0
    uint8_t list[MAX_BUFF_SLOT] = {};
    EXPECT_EQ(gObjGetActiveBuffList(&m, list), 2);
    EXPECT_EQ(list[1], 2);

    m.Connected = PLAYER_LOGGED;
    EXPECT_TRUE(gObjHasBuffEffect(&m, 1));
    EXPECT_FALSE(gObjGetBuffEffectValue(&m, 1, &v1, nullptr));
    EXPECT_EQ(gObjGetTotalBuffEffectValue(&m, 3), 0);
    EXPECT_EQ(gObjGetActiveBuffList(&m, list), -1);
    EXPECT_FALSE(Add(m, 4));
}

TEST_F(BuffSlots, RemovingTheSlowFreesTheWalk)
{
    OBJECT_DATA& m = Beast();
    ASSERT_TRUE(Add(m, 56));
    m.MoveDelayTime = 500;
    m.MoveDelayFlag = 1;
    ASSERT_TRUE(gObjRemoveBuffEffect(&m, 56));
    EXPECT_EQ(m.MoveDelayTime, 0u);
    EXPECT_EQ(m.MoveDelayFlag, 0);
}

TEST_F(BuffSlots, ADebuffWithACasterTellsTheCastersViewers)
{
    OBJECT_DATA& u = Player();
    OBJECT_DATA& m = Beast();
    ASSERT_TRUE(Add(m, 65, 0, 0, 0, 0, 5, kFirstUser));
    const auto notices = FramesTo(kFirstUser, 0xC1, 0x75);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::vector<uint8_t>{0xC1, 0x0A, 0x75, 0x01, 0, kFirstUser, 0, 1, 0, 65}));
    ClearSent();
    ASSERT_TRUE(Add(m, 1, 0, 0, 0, 0, 5, kFirstUser));
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x75).empty());
    (void)u;
}

TEST_F(BuffSlots, PoolEffectsAreTakenBackAndAppliedAgainAndTheOthersAppliedOnTheirOwn)
{
    OBJECT_DATA& m = Beast();
    ASSERT_TRUE(Add(m, 1, 9, 10, 3, 20));
    EXPECT_EQ(m.AddStrength, 10);
    EXPECT_EQ(m.Defense, 20);
    gObjRevertBuffPoolEffects(&m);
    EXPECT_EQ(m.AddStrength, 0);
    EXPECT_EQ(m.Defense, 20);
    gObjReapplyBuffPoolEffects(&m);
    EXPECT_EQ(m.AddStrength, 10);
    m.Defense = 0; // a recalculation starts the other figures from nothing
    gObjApplyBuffFigureEffects(&m);
    EXPECT_EQ(m.Defense, 20);
    EXPECT_EQ(m.AddStrength, 10);
}

TEST_F(BuffSlots, UsersAroundTheCentreGetTheBuff)
{
    OBJECT_DATA& centre = Monster(0, 30, 0, 100, 100);
    User(kFirstUser, "Near", 0, 109, 100);
    User(kFirstUser + 1, "Far", 0, 110, 100);
    User(kFirstUser + 2, "Other map", 1, 100, 100);
    int counter = 0;
    EXPECT_EQ(gObjAddBuffToUsersAround(&centre, counter, 2, 3, 5, 0, 0, 30), 1);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(gObjHasBuffEffect(&gObj[kFirstUser], 2));
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[kFirstUser + 1], 2));
    EXPECT_FALSE(gObjHasBuffEffect(&gObj[kFirstUser + 2], 2));
}

TEST_F(BuffSlots, ItemBuffsTakeTheirEffectsFromTheItemOption)
{
    OBJECT_DATA& u = Player();
    ASSERT_TRUE(gObjAddBuffEffectFromItem(&u, 91));
    ASSERT_EQ(u.Buffs[0].BuffIndex, 91);
    EXPECT_EQ(u.Buffs[0].Value2, 4);
    EXPECT_EQ(u.Buffs[0].Duration, 1800);
    const auto frames = FramesTo(kFirstUser, 0xC1, 0x2D);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(skilltest::Le16(frames[0], 4), 6);  // the option's section
    EXPECT_EQ(skilltest::Le16(frames[0], 6), 1);  // its first effect
    EXPECT_EQ(skilltest::Le16(frames[0], 30), 0); // no value
    EXPECT_FALSE(gObjAddBuffEffectFromItem(&u, 1)); // its row names no item option

    ASSERT_TRUE(gObjRemoveBuffEffect(&u, 91));
    // While an errtel seal is held with pentagram options, item buffs of type 1 are refused.
    ASSERT_TRUE(Add(u, 244));
    u.PentagramOptionCount = 1;
    EXPECT_FALSE(gObjAddBuffEffectFromItem(&u, 91));
    u.PentagramOptionCount = 0;
    EXPECT_TRUE(gObjAddBuffEffectFromItem(&u, 91));
}

TEST_F(BuffSlots, ATimedItemGivesItsBuffForItsSeconds)
{
    OBJECT_DATA& u = Player();
    EXPECT_FALSE(gObjAddPeriodItemBuffEffect(&u, 14 * 512 + 72, 0));
    EXPECT_FALSE(gObjAddPeriodItemBuffEffect(&u, 14 * 512 + 73, 100));
    ASSERT_TRUE(gObjAddPeriodItemBuffEffect(&u, 14 * 512 + 72, 100));
    EXPECT_EQ(u.Buffs[0].Duration, 100);
    EXPECT_EQ(u.BuffCount, 1);
    const auto frames = FramesTo(kFirstUser, 0xC1, 0x2D);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(skilltest::Le16(frames[0], 30), 15); // the option's first value
}

TEST_F(BuffSlots, APeriodRecordGivesItsEffectsForTheSecondsGiven)
{
    OBJECT_DATA& m = Beast();
    const PeriodBuffInfo* record = gBuffScriptLoader.GetPeriodBuffData(163);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(gObjAddPeriodBuffEffect(&m, record, 90));
    EXPECT_EQ(m.Buffs[0].Duration, 90);
    EXPECT_EQ(m.AddStrength, 10);
    EXPECT_EQ(m.AddEnergy, 5);
    EXPECT_FALSE(gObjAddPeriodBuffEffect(&m, nullptr, 90));
}

TEST_F(BuffSlots, AnAttackEndsTheCloak)
{
    OBJECT_DATA& u = Player();
    ASSERT_TRUE(Add(u, 18));
    ASSERT_TRUE(Add(u, 1));
    gObjRemoveAttackBreakBuff(kFirstUser);
    EXPECT_EQ(Slots(u), std::vector<int>({1}));
    gObjRemoveAttackBreakBuff(kTotal);
}
