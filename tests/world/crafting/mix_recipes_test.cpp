// The chaos machine on the sample items: the item level combination in place (its rate over many runs, the
// amulet, the charge that is not carried over), the refusals of the frame (materials, charms, zen) that leave the
// box and the zen alone, the set tier whose charge would be negative, the mass answer and its results, the mass
// count check, and a result for a closed box that ends the run.
#include "tests/world/crafting/mix_fixture.h"

#include "platform/crt_random.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/base/random.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/handlers/client/chaos_box_requests.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
constexpr int kChaos = ItemCode(12, 15);
constexpr int kBless = ItemCode(14, 13);
constexpr int kSoul = ItemCode(14, 14);
constexpr int kCharm = ItemCode(14, 53);
constexpr int kAmulet = ItemCode(14, 96);
constexpr int kSword = ItemCode(0, 3);      // Knight Blade, a set item with mix levels 1 and 2
constexpr int kWing = ItemCode(12, 3);      // a second-level wing
constexpr int kSetStone = ItemCode(14, 27);
constexpr int kPotion = ItemCode(14, 7);
constexpr int kHealing = ItemCode(14, 3);

class MixRecipesTest : public MixFixture
{
public:
    void SetUp() override
    {
        MixFixture::SetUp();
        // The defaults of the settings file.
        for (uint8_t& rate : gConfigArdo.UpgradeMix.PlusItemLevelMixRate)
            rate = 100;
        gConfigArdo.UpgradeMix.MixAddLuckRate = 25;
        gConfigArdo.CreateWeaponChaosMixRate = 100;
    }
    // The +9 sword with the jewels of the first step (+10) and the chaos jewel.
    void FirstStepBox(int extraJewels = 0)
    {
        Put(0, kSword, 9, 0, 1);
        Put(7, kChaos);
        for (int i = 0; i <= extraJewels; ++i)
        {
            Put(1 + 2 * i, kBless);
            Put(2 + 2 * i, kSoul);
        }
    }
};

TEST_F(MixRecipesTest, TheItemLevelStepRaisesTheItemInPlaceAndTakesNoChargeLeftFromBefore)
{
    FirstStepBox();
    User().ChaosMoney = 1234567; // the charge of an earlier combination
    User().Money = 10;
    const CItem before = User().pChaosBox[0];
    Mix(3);

    ASSERT_EQ(Answers().size(), 1u);
    const Bytes answer = Answers()[0];
    CItem raised = before;
    raised.m_Level = 10;
    raised.m_Durability = static_cast<float>(CalcItemDurability(kSword, 10, 0, 0, nullptr)) * before.m_Durability /
                          static_cast<float>(CalcItemDurability(kSword, 9, 0, 0, nullptr));
    Bytes expected = {0xC1, 0x11, 0x86, 0x01};
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, raised);
    expected.insert(expected.end(), info, info + CLIENT_ITEM_INFO_SIZE);
    expected.push_back(0);
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(BoxItems(), 1);
    EXPECT_EQ(User().pChaosBox[0].m_Level, 10);
    EXPECT_EQ(User().pChaosBox[0].m_Serial, before.m_Serial);
    EXPECT_EQ(User().Money, 10) << "the earlier charge is not taken again";
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_TRUE(Logged("[PlusItemLevelMix][Success] Account:Mixer - Char:Mixer - Level:10  - Rate:100"));
}

TEST_F(MixRecipesTest, TheItemLevelStepSucceedsAtItsRateOverManyRuns)
{
    gConfigArdo.UpgradeMix.PlusItemLevelMixRate[0] = 60;
    constexpr uint32_t kSeed = 4357;
    constexpr int kRuns = 400;
    platform::srand(kSeed);
    int expected = 0;
    for (int i = 0; i < kRuns; ++i)
        expected += platform::rand() % 100 < 60 ? 1 : 0;

    platform::srand(kSeed);
    int successes = 0;
    for (int i = 0; i < kRuns; ++i)
    {
        g_MixSystem.ClearChaosBox(kUser);
        FirstStepBox();
        sent_.clear();
        Mix(3);
        ASSERT_EQ(Answers().size(), 1u) << i;
        successes += Answers()[0][3] == 1 ? 1 : 0;
        EXPECT_EQ(BoxItems(), Answers()[0][3] == 1 ? 1 : 0) << "a failure without an amulet empties the box";
    }
    EXPECT_EQ(successes, expected);
    EXPECT_NEAR(successes, kRuns * 60 / 100, kRuns / 10);
}

TEST_F(MixRecipesTest, AFailedStepWithAnAmuletKeepsTheItemAloneAtLevelZero)
{
    gConfigArdo.UpgradeMix.PlusItemLevelMixRate[0] = 0;
    FirstStepBox();
    Put(15, kAmulet);
    Mix(3);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    EXPECT_EQ(BoxItems(), 1);
    EXPECT_EQ(User().pChaosBox[0].m_Code, kSword);
    EXPECT_EQ(User().pChaosBox[0].m_Level, 0);
    EXPECT_EQ(User().pChaosBoxMap[0], GRID_TAKEN);
    EXPECT_EQ(User().pChaosBoxMap[7], GRID_FREE) << "the jewels' cells are free again";
    EXPECT_TRUE(Logged("ChaosAmulet: 1)"));
}

TEST_F(MixRecipesTest, RefusalsLeaveTheBoxAndTheZenAsTheyWere)
{
    struct Case
    {
        const char* name;
        uint8_t number;
        std::function<void(MixRecipesTest&)> fill;
        int money;
        uint8_t code;
    };
    const Case cases[] = {
        {"+12 with two bless jewels", 22,
         [](MixRecipesTest& t) {
             t.Put(0, kSword, 11, 0, 1);
             t.Put(7, kChaos);
             t.Put(1, kBless);
             t.Put(2, kBless);
             for (int p : {3, 4, 5})
                 t.Put(p, kSoul);
         },
         50000000, 7},
        {"charms of 6 and 5", 3,
         [](MixRecipesTest& t) {
             t.FirstStepBox();
             t.Put(14, kCharm, 0, 6);
             t.Put(22, kCharm, 0, 5);
         },
         50000000, 240},
        {"chaos weapon short of zen", 1,
         [](MixRecipesTest& t) {
             t.Put(0, kChaos);
             t.Put(1, kBless);
         },
         999999, 2},
        {"chaos weapon without a chaos jewel", 1, [](MixRecipesTest& t) { t.Put(1, kBless); }, 50000000, 7},
    };
    for (const Case& c : cases)
    {
        g_MixSystem.ClearChaosBox(kUser);
        sent_.clear();
        c.fill(*this);
        User().Money = c.money;
        const int items = BoxItems();
        Mix(c.number);
        EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(c.code)}) << c.name;
        EXPECT_EQ(BoxItems(), items) << c.name;
        EXPECT_EQ(User().Money, c.money) << c.name;
        EXPECT_EQ(User().ChaosLock, 0) << c.name;
    }
}

TEST_F(MixRecipesTest, TwoCharmsOfFiveEachPassAndAZenBalanceEqualToTheChargeEndsAtZero)
{
    Put(0, kChaos);
    Put(1, kBless);
    Put(2, kCharm, 0, 5);
    Put(3, kCharm, 0, 5);
    User().Money = 1000000; // rate 100 (capped) x 10,000
    Mix(1);
    EXPECT_TRUE(Answers().empty()) << "the result comes with the storage answer";
    EXPECT_EQ(User().Money, 0);
    EXPECT_EQ(User().ChaosMoney, 1000000);
    EXPECT_TRUE(Logged("[ChaosItemMix][Success][Mixer][Mixer] - (ChaosSuccessRate: 100, ChaosMoney: 1000000)"));
    EXPECT_EQ(SentTo(kUser, 0x22, 0xFE).size(), 1u) << "the zen is shown";
}

TEST_F(MixRecipesTest, ASecondLevelWingEndsTheWingCombinationWithoutAnAnswer)
{
    Put(0, kWing);
    Put(7, kChaos);
    Mix(7);
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_EQ(BoxItems(), 2);
}

TEST_F(MixRecipesTest, ASetTierBelowRateFiftyCostsNothingAndGivesNoZen)
{
    // Three of each jewel add no value: the rate is 0 and the charge (0 - 50) x 1,000,000 counts 0.
    CItem sword;
    sword.m_Level = 6;
    sword.Build(kSword, 0, 0, 1, 1, 0, 0, nullptr, 0xFF, 0);
    sword.m_Durability = sword.m_MaxDurability;
    ASSERT_EQ(0, gObjChaosBoxInsertItem(kUser, sword, 0, -1));
    gObjChaosBoxMapUpdate(kUser, 0, GRID_TAKEN);
    Put(7, kChaos);
    Put(6, kSetStone, 1);
    for (int p : {1, 2, 3})
        Put(p, kBless);
    for (int p : {9, 10, 11})
        Put(p, kSoul);
    User().Money = 1000;
    Mix(12);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    EXPECT_EQ(User().Money, 1000);
    EXPECT_EQ(BoxItems(), 0) << "the failed roll takes the materials";
}

TEST_F(MixRecipesTest, AMassPotionRunWaitsForItsLastResultBeforeItSavesAndUnlocks)
{
    for (int p : {0, 1, 2})
        Put(p, kBless);
    Mix(15, 3);
    Bytes mass = {0xC1, 0x11, 0x86, 0x10, 0x07};
    mass.insert(mass.end(), 11, 0x00);
    mass.push_back(3);
    ASSERT_EQ(Answers(), std::vector<Bytes>{mass});
    EXPECT_EQ(User().Money, 50000000 - 300000);
    EXPECT_EQ(User().ChaosLock, 1);
    EXPECT_EQ(User().ChaosMixTotal, 3);

    Deliver(kPotion, 10, 0x501);
    EXPECT_EQ(BoxItems(), 1) << "the first result empties the box of its jewels";
    EXPECT_EQ(User().ChaosLock, 1);
    Deliver(kPotion, 10, 0x502);
    EXPECT_EQ(User().ChaosLock, 1);
    Deliver(kPotion, 10, 0x503);
    EXPECT_EQ(BoxItems(), 3);
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_EQ(User().ChaosMixTotal, 0);
}

TEST_F(MixRecipesTest, AMassCountPastTheMapStillAnswersInTwelveBytes)
{
    gConfigArdo.ShieldSystemOn = 1;
    gConfigArdo.ShieldPotionLv1MixSuccessRate = 100;
    gConfigArdo.ShieldPotionLv1MixMoney = 1;
    // 100 attempts want 300 small potions: two stacks of 150.
    Put(0, kHealing, 0, 150);
    Put(1, kHealing, 0, 150);
    Mix(30, 100);
    Bytes mass = {0xC1, 0x11, 0x86, 0x10};
    mass.insert(mass.end(), 12, 0xFF);
    mass.push_back(100);
    ASSERT_EQ(Answers(), std::vector<Bytes>{mass});
    EXPECT_EQ(User().ChaosMixTotal, 100);
}

TEST_F(MixRecipesTest, AResultForAClosedBoxEndsTheRun)
{
    for (int p : {0, 1})
        Put(p, kBless);
    Mix(15, 2);
    ASSERT_EQ(User().ChaosLock, 1);
    User().m_IfState.type = 0;
    Deliver(kPotion, 10, 0x601);
    EXPECT_TRUE(Logged("error-L2: ChaosBox not used."));
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_EQ(User().ChaosMixCount, 0);
    EXPECT_EQ(User().ChaosMixTotal, 0) << "a later combination must empty the box at its first result";
}

TEST_F(MixRecipesTest, TheMassCountCheckAnswersWhetherTheResultsFit)
{
    const auto check = [this](uint8_t number, uint8_t count) {
        sent_.clear();
        const Bytes frame = C1(0x88, -1, {number, count});
        CGChaosMixMassCountCheck(frame.data(), static_cast<int>(frame.size()), kUser);
        return SentTo(kUser, 0x88);
    };
    EXPECT_EQ(check(9, 200), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x88, 0x01})}) << "no mass recipe: always fits";
    EXPECT_EQ(check(15, 3), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x88, 0x01})});
    EXPECT_EQ(check(15, 250), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x88, 0x00})}) << "more potions than the bag";
}

TEST_F(MixRecipesTest, TheDispatcherCountsUpgradeTargetsOnlyForTheFirstFourSteps)
{
    Put(0, kSword, 9);
    Put(1, kSword, 12);
    Mix(3);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    sent_.clear();
    Mix(49);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(7)}) << "+15 reaches its recipe, which finds no jewels";
}
} // namespace
