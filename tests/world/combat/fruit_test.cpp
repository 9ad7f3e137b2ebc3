// Stat fruits: the limit tables, the success chance, what adding and removing fruits and the reduction items
// may move and when they refuse, and the use of a fruit from the inventory through the item use request.
#include "tests/world/combat/attack_fixture.h"
#include "world/data/combat/default_class_info.h"
#include "world/combat/fruit.h"
#include "world/handlers/client/item_use.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
class FruitTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        gDefaultClassInfo.LoadData(combattest::SampleData("Character/DefaultClassType.xml"));
        if (gDefaultClassInfo.GetDefaultStat(1, STAT_STRENGTH) != 28)
            GTEST_SKIP() << "the sample class table is not found (PROJECT_SOURCE_DIR)";
        gConfigArdo.FruitAddPointMin = 1;
        gConfigArdo.FruitAddPointMax = 3;
        gConfigArdo.FruitAddPointSuccessRate = 100;
        gConfigArdo.FruitSubPointMin = 1;
        gConfigArdo.FruitSubPointMax = 9;
        gConfigArdo.FruitSubPointSuccessRate = 100;
        OBJECT_DATA& u = User();
        u.Level = 100; // limit 22
        u.Strength = 100;
        u.FruitAddPoint = u.FruitSubPoint = 0;
        u.LevelUpPoint = 0;
        sent_.clear();
    }
    OBJECT_DATA& User() { return O(kAttacker); }
    // The fruit answers the user got.
    std::vector<Bytes> Answers() const { return SentTo(kAttacker, 0x2C); }
    static Bytes Answer(int result, int points = 0, int stat = 0)
    {
        return {0xC1, 0x08, 0x2C, static_cast<uint8_t>(result), static_cast<uint8_t>(points),
                static_cast<uint8_t>(points >> 8), static_cast<uint8_t>(stat), 0};
    }
};

struct RefusalCase
{
    const char* name;
    std::function<void(FruitTest&)> set;
    int code;
    int answer;
};
} // namespace

TEST(FruitTables, TheLimitsGrowWithTheLevelByClass)
{
    struct Row
    {
        int level;
        int general;
        int gladiator;
        int lord;
    };
    const std::vector<Row> rows = {{1, 2, 2, 2},       {9, 2, 2, 2},       {10, 4, 4, 4},      {19, 4, 4, 4},
                                   {100, 22, 22, 22},  {130, 29, 28, 28},  {160, 38, 34, 35},  {200, 50, 42, 47},
                                   {300, 85, 70, 77},  {400, 127, 100, 115}};
    OBJECT_DATA o;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.level);
        o.Level = static_cast<int16_t>(r.level);
        o.Class = 1;
        EXPECT_EQ(gFruit.GetMaxFruitPoint(&o), r.general);
        o.Class = 3;
        EXPECT_EQ(gFruit.GetMaxFruitPoint(&o), r.gladiator);
        o.Class = 4;
        EXPECT_EQ(gFruit.GetMaxFruitPoint(&o), r.lord);
    }
    for (int level : {0, -1, 401, 405})
    {
        o.Level = static_cast<int16_t>(level);
        EXPECT_EQ(gFruit.GetMaxFruitPoint(&o), 0) << level;
    }
}

TEST(FruitTables, TheChanceFallsAsTheCounterNearsTheLimit)
{
    struct Row
    {
        int used;
        int limit;
        int setting;
        int chance;
    };
    const std::vector<Row> rows = {
        {0, 127, -1, 100}, {10, 127, -1, 100}, {11, 20, -1, 70},  {11, 10, -1, 60}, {20, 50, -1, 60},
        {30, 50, -1, 50},  {40, 50, -1, 40},   {60, 60, -1, 30},  {0, 127, 0, 0}, {50, 60, 55, 55},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CFruit::SuccessChance(r.used, r.limit, r.setting), r.chance)
            << r.used << " of " << r.limit << " setting " << r.setting;
}

TEST_F(FruitTest, AnAddingFruitRefuses)
{
    const std::vector<RefusalCase> cases = {
        {"below level 10", [](FruitTest& t) { t.User().Level = 9; }, STAT_STRENGTH, FRUIT_ADD_REFUSED},
        {"leadership for a knight", [](FruitTest&) {}, STAT_LEADERSHIP, FRUIT_ADD_REFUSED},
        {"a weapon in hand", [](FruitTest& t) { t.Hold(kAttacker, 0, combattest::kSword); }, STAT_STRENGTH,
         FRUIT_EQUIPMENT_WORN},
        {"a ring", [](FruitTest& t) { t.Hold(kAttacker, 11, combattest::kWizardRing); }, STAT_STRENGTH,
         FRUIT_EQUIPMENT_WORN},
        {"a pentagram", [](FruitTest& t) { t.Hold(kAttacker, 236, ItemCode(12, 200)); }, STAT_STRENGTH,
         FRUIT_EQUIPMENT_WORN},
        {"a raven in the bag", [](FruitTest& t) { t.User().DarkSpiritSlot = 20; }, STAT_STRENGTH,
         FRUIT_EQUIPMENT_WORN},
        {"the limit of the level is reached", [](FruitTest& t) { t.User().FruitAddPoint = 22; }, STAT_STRENGTH,
         FRUIT_LIMIT_REACHED},
        {"a level of 400 and more has no limit left", [](FruitTest& t) { t.User().Level = 405; }, STAT_STRENGTH,
         FRUIT_LIMIT_REACHED},
        {"no such statistic", [](FruitTest&) {}, 5, FRUIT_ADD_NO_STAT},
        {"a statistic at 65500", [](FruitTest& t) { t.User().Strength = 65500; }, STAT_STRENGTH, FRUIT_ADD_NO_STAT},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        const int strength = User().Strength;
        const int used = User().FruitAddPoint;
        EXPECT_FALSE(gFruit.UseAddFruit(&User(), c.code));
        EXPECT_EQ(Answers(), std::vector<Bytes>{Answer(c.answer)});
        EXPECT_EQ(User().Strength, strength);
        EXPECT_EQ(User().FruitAddPoint, used);
    }
}

TEST_F(FruitTest, AnAddingFruitRaisesWithinTheLimits)
{
    struct Case
    {
        const char* name;
        std::function<void(FruitTest&)> set;
        int gain;
    };
    const std::vector<Case> cases = {
        {"three points", [](FruitTest&) { gConfigArdo.FruitAddPointMin = 3; }, 3},
        {"a level-10 knight with 3 of his 4 gains 1",
         [](FruitTest& t) {
             t.User().Level = 10;
             t.User().FruitAddPoint = 3;
             gConfigArdo.FruitAddPointMin = 3;
         },
         1},
        {"no statistic above 65500",
         [](FruitTest& t) {
             t.User().Strength = 65499;
             gConfigArdo.FruitAddPointMin = 3;
         },
         1},
        {"a maximum below the minimum gains the minimum",
         [](FruitTest&) {
             gConfigArdo.FruitAddPointMin = 2;
             gConfigArdo.FruitAddPointMax = 1;
         },
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        const int strength = User().Strength;
        const int used = User().FruitAddPoint;
        EXPECT_TRUE(gFruit.UseAddFruit(&User(), STAT_STRENGTH));
        EXPECT_EQ(Answers(), std::vector<Bytes>{Answer(FRUIT_ADDED, c.gain, 3)});
        EXPECT_EQ(User().Strength, strength + c.gain);
        EXPECT_EQ(User().FruitAddPoint, used + c.gain);
    }
}

TEST_F(FruitTest, AFailedChanceSpendsTheFruitAndMovesNothing)
{
    gConfigArdo.FruitAddPointSuccessRate = 0;
    EXPECT_TRUE(gFruit.UseAddFruit(&User(), STAT_ENERGY));
    gConfigArdo.FruitSubPointSuccessRate = 0;
    EXPECT_TRUE(gFruit.UseSubFruit(&User(), STAT_STRENGTH));
    EXPECT_EQ(Answers(), (std::vector<Bytes>{Answer(FRUIT_ADD_FAILED), Answer(FRUIT_SUB_FAILED)}));
    EXPECT_EQ(User().Strength, 100);
    EXPECT_EQ(User().FruitAddPoint + User().FruitSubPoint, 0);
}

TEST_F(FruitTest, ARemovingFruitStopsAtTheClassBase)
{
    // A knight's base strength is 28.
    User().Strength = 29;
    EXPECT_TRUE(gFruit.UseSubFruit(&User(), STAT_STRENGTH));
    EXPECT_EQ(User().Strength, 28);
    EXPECT_EQ(User().LevelUpPoint, 1);
    EXPECT_EQ(User().FruitSubPoint, 1);
    EXPECT_FALSE(gFruit.UseSubFruit(&User(), STAT_STRENGTH));
    EXPECT_EQ(Answers(), (std::vector<Bytes>{Answer(FRUIT_SUBTRACTED, 1, 3), Answer(FRUIT_SUB_NO_STAT)}));
    EXPECT_EQ(User().Strength, 28);
}

TEST_F(FruitTest, ARemovingFruitRefuses)
{
    const std::vector<RefusalCase> cases = {
        {"below level 10", [](FruitTest& t) { t.User().Level = 9; }, STAT_STRENGTH, FRUIT_SUB_REFUSED},
        {"leadership for a knight", [](FruitTest&) {}, STAT_LEADERSHIP, FRUIT_SUB_REFUSED},
        {"boots on", [](FruitTest& t) { t.Hold(kAttacker, 6, combattest::kBoots); }, STAT_STRENGTH,
         FRUIT_EQUIPMENT_WORN},
        {"the limit of the level is reached", [](FruitTest& t) { t.User().FruitSubPoint = 22; }, STAT_STRENGTH,
         FRUIT_LIMIT_REACHED},
        {"no such statistic", [](FruitTest&) {}, 5, FRUIT_SUB_NO_STAT},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        EXPECT_FALSE(gFruit.UseSubFruit(&User(), c.code));
        EXPECT_EQ(Answers(), std::vector<Bytes>{Answer(c.answer)});
        EXPECT_EQ(User().Strength, 100);
        EXPECT_EQ(User().LevelUpPoint, 0);
    }
    // A pentagram does not stop a removing fruit.
    TearDown();
    SetUp();
    Hold(kAttacker, 236, ItemCode(12, 200));
    EXPECT_TRUE(gFruit.UseSubFruit(&User(), STAT_STRENGTH));
}

TEST_F(FruitTest, AReductionItemTakesItsAmountWithoutChanceOrLimit)
{
    User().FruitSubPoint = 22; // no limit on this road
    EXPECT_TRUE(gFruit.UseSubFruitAmount(&User(), STAT_STRENGTH, 5));
    EXPECT_EQ(User().Strength, 95);
    EXPECT_TRUE(gFruit.UseSubFruitAmount(&User(), STAT_STRENGTH, 500));
    EXPECT_EQ(User().Strength, 28);
    EXPECT_EQ(User().LevelUpPoint, 72);
    EXPECT_EQ(User().FruitSubPoint, 22);
    User().Class = 0; // a wizard's leadership item
    EXPECT_FALSE(gFruit.UseSubFruitAmount(&User(), STAT_LEADERSHIP, 5));
    EXPECT_EQ(Answers(), (std::vector<Bytes>{Answer(FRUIT_REDUCED, 5, 3), Answer(FRUIT_REDUCED, 67, 3),
                                             Answer(FRUIT_SUB_REFUSED)}));
}

TEST_F(FruitTest, AFruitFromTheBagThroughTheItemUseRequest)
{
    // An energy fruit (item level 0) in the first bag cell, used to add.
    CItem& fruit = Hold(kAttacker, 12, FRUIT_ITEM_CODE, 0);
    ASSERT_TRUE(fruit.IsItem());
    fruit.m_Serial = 0x4242; // the item use refuses serial-0 items while the serial check is on
    User().lpUserData->AccountUnlocked = 1;
    User().CloseType = 255;
    User().Energy = 40;
    gConfigArdo.FruitAddPointMin = 2;
    gConfigArdo.FruitAddPointMax = 2;
    const uint8_t request[6] = {0xC1, 0x06, 0x26, 12, 0xFF, 0};
    CGUseItemRecv(request, sizeof(request), kAttacker);
    EXPECT_EQ(User().Energy, 42);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Answer(FRUIT_ADDED, 2, 0)});
    EXPECT_EQ(SentTo(kAttacker, 0x28), std::vector<Bytes>{Bytes({0xC1, 0x05, 0x28, 12, 1})});
    EXPECT_FALSE(User().pInventory[12].IsItem());
    // The recalculation tells the client the new energy.
    const std::vector<Bytes> stats = SentTo(kAttacker, 0xEC);
    bool seen = false;
    for (const Bytes& f : stats)
        seen = seen || (f.size() == 28 && f[3] == 0x25 && GetLE16(f.data() + 16) == 42);
    EXPECT_TRUE(seen);
}

TEST_F(FruitTest, TheItemUseRequestRefusesBadRequests)
{
    Hold(kAttacker, 12, FRUIT_ITEM_CODE, 3);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> frame;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a frame shorter than the request", {0xC1, 0x05, 0x26, 12, 0xFF}, false},
        {"a source beyond the bag", {0xC1, 0x06, 0x26, 204, 0xFF, 0}, true},
        {"the source as its own target", {0xC1, 0x06, 0x26, 12, 12, 0}, true},
        {"an empty source", {0xC1, 0x06, 0x26, 13, 0xFF, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        CGUseItemRecv(c.frame.data(), static_cast<int>(c.frame.size()), kAttacker);
        EXPECT_TRUE(Answers().empty());
        const std::vector<Bytes> refills = SentTo(kAttacker, 0x26);
        ASSERT_EQ(refills.size(), c.refused ? 1u : 0u);
        if (c.refused)
        {
            EXPECT_EQ(refills[0][3], 0xFD);
        }
        EXPECT_TRUE(User().pInventory[12].IsItem());
        EXPECT_EQ(User().Strength, 100);
    }
}
