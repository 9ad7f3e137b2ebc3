// Conditional drops: the weapon condition, the solo roll, the party's rolls for the killer, the row walk with its
// chance per 1,000,000, and the table's loading.
#include "item_bags_fixture.h"

#include "world/data/items/item.h"
#include "world/wire/client/party.h"

namespace
{
constexpr int kBoar = 3;
constexpr int kCleaver = ItemCode(0, 31); // attribute Type 6
constexpr int kSabre = ItemCode(0, 2);
constexpr int kGrace = ItemCode(14, 13);

class ConditionDropTest : public ItemBagsTest
{
protected:
    void SetUp() override
    {
        ItemBagsTest::SetUp();
        Mob(kBoar, 4);
        Slayer(30);
        dealer_ = kKiller;
        gParty.ClearForTest();
    }
    void TearDown() override
    {
        gParty.ClearForTest();
        ItemBagsTest::TearDown();
    }
    void Rows(const std::string& rows)
    {
        g_MonsterItemDropByCondition.LoadScript(Data("cond.xml", "<MonsterItemDropByCondition>" + rows +
                                                                     "</MonsterItemDropByCondition>"));
    }
    static std::string Drop(int condition, int monster, int code, int rate, const std::string& more = "")
    {
        return "<Drop Condition=\"" + std::to_string(condition) + "\" MonsterID=\"" + std::to_string(monster) +
               "\" ItemCat=\"" + std::to_string(ItemCategory(code)) + "\" ItemIndex=\"" +
               std::to_string(ItemIndex(code)) + "\" DropRate=\"" + std::to_string(rate) + "\" " + more + " />";
    }
    static void Wield(int index, int first, int second)
    {
        for (int position : {0, 1})
        {
            CItem& item = gObj[index].pInventory[position];
            item.Clear();
            const int code = position == 0 ? first : second;
            if (code >= 0)
            {
                item.m_Level = 0;
                item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
            }
        }
    }
    int Die() { return g_MonsterItemDropByCondition.DropOnDeath(&gObj[kMonster]); }
};
} // namespace

TEST_F(ConditionDropTest, ASoloKillerRollsOnceWhenHisWeaponMeetsTheCondition)
{
    Rows(Drop(0, kBoar, kGrace, 1000000, "ItemLevel=\"258\" ItemDur=\"300\""));
    struct Case
    {
        const char* name;
        int first;
        int second;
        int result;
        size_t items;
    };
    const Case cases[] = {
        {"a Type 6 weapon in the first position", kCleaver, -1, 1, 1},
        {"an empty first position, a Type 6 weapon in the second", -1, kCleaver, 0, 0},
        {"another weapon first, a Type 6 weapon second", kSabre, kCleaver, 1, 1},
        {"no Type 6 weapon", kSabre, kSabre, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items_.clear();
        Wield(kKiller, c.first, c.second);
        EXPECT_EQ(Die(), c.result);
        ASSERT_EQ(items_.size(), c.items);
        if (c.items == 0)
            continue;
        const drops::DropItemRequest& r = items_[0];
        EXPECT_EQ(r.code, kGrace);
        EXPECT_EQ(r.level, 2) << "the low byte of the level";
        EXPECT_EQ(r.durability, 44) << "300 cut to a byte";
        EXPECT_EQ(std::make_tuple(r.creator, r.lootOwner, r.destination, r.x, r.y),
                  std::make_tuple(kKiller, kKiller, 0, 121, 130));
    }
    EXPECT_TRUE(Logged("[MonsterItemDropByCondition] Monster Item Drop BY Condition (Solo) [Mob]: [Slayer][Slayer] "
                       "ItemType:14, ItemIndex:13 ItemLevel:258, ItemDurability:44"));
}

TEST_F(ConditionDropTest, TheWalkTakesTheFirstRowOfTheClassWhoseChanceComesUp)
{
    Wield(kKiller, kCleaver, -1);
    struct Case
    {
        const char* name;
        std::string rows;
        int code; // -1 nothing
    };
    const Case cases[] = {
        {"another condition never drops", Drop(1, kBoar, kSabre, 1000000) + Drop(0, kBoar, kGrace, 1000000), kGrace},
        {"another class is passed over", Drop(0, 2, kSabre, 1000000) + Drop(0, kBoar, kGrace, 1000000), kGrace},
        {"a chance of 0 never drops", Drop(0, kBoar, kSabre, 0) + Drop(0, kBoar, kGrace, 1000000), kGrace},
        {"the first success ends the walk", Drop(0, kBoar, kSabre, 1000000) + Drop(0, kBoar, kGrace, 1000000), kSabre},
        {"no row of the class", Drop(0, 2, kGrace, 1000000), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items_.clear();
        Rows(c.rows);
        EXPECT_EQ(Die(), 1) << "one roll made, whatever it gave";
        ASSERT_EQ(items_.size(), c.code < 0 ? 0u : 1u);
        if (c.code >= 0)
        {
            EXPECT_EQ(items_[0].code, c.code);
            EXPECT_EQ(items_[0].durability, 0) << "ItemDur 0: the full durability";
        }
    }
}

TEST_F(ConditionDropTest, AChancePerMillionAboveTheCGeneratorsRangeKeepsItsOdds)
{
    // With the C generator's 0-32767 a chance of 500,000 in 1,000,000 would come up every time.
    Wield(kKiller, kCleaver, -1);
    Rows(Drop(0, kBoar, kGrace, 500000));
    constexpr int kDeaths = 4000;
    for (int i = 0; i < kDeaths; ++i)
        Die();
    EXPECT_TRUE(NearShare(static_cast<int>(items_.size()), kDeaths, 0.5));
}

TEST_F(ConditionDropTest, EveryQualifyingMemberOnTheKillersMapEarnsTheKillerARoll)
{
    Rows(Drop(0, kBoar, kGrace, 1000000));
    const int second = kFirstUser + 1;
    const int third = kFirstUser + 2;
    const int fourth = kFirstUser + 3;
    User(second, "Second", 0, 60, 60);
    User(third, "Third", 1, 60, 60);
    User(fourth, "Fourth", 0, 70, 70);
    for (int member : {kKiller, second, third, fourth})
        gObj[member].PartyNumber = 2;
    gParty.SetMembersForTest(2, {kKiller, second, third, fourth, -1});
    Wield(kKiller, kCleaver, -1);
    Wield(second, kSabre, kCleaver); // through the second position
    Wield(third, kCleaver, -1);      // on another map
    Wield(fourth, kSabre, -1);       // no Type 6 weapon
    EXPECT_EQ(Die(), 1);
    ASSERT_EQ(items_.size(), 2u);
    for (const drops::DropItemRequest& r : items_)
        EXPECT_EQ(std::make_tuple(r.creator, r.lootOwner, r.x, r.y), std::make_tuple(kKiller, kKiller, 121, 130));
    EXPECT_EQ(LoggedCount("Monster Item Drop BY Condition (Party) [Mob]: [Slayer][Slayer]"), 2);

    // A party member killer who does not qualify himself still earns the others' rolls.
    items_.clear();
    Wield(kKiller, kSabre, -1);
    EXPECT_EQ(Die(), 1);
    EXPECT_EQ(items_.size(), 1u);
}

TEST_F(ConditionDropTest, NoUserKillerNoRoll)
{
    Rows(Drop(0, kBoar, kGrace, 1000000));
    Wield(kKiller, kCleaver, -1);
    dealer_ = -1;
    EXPECT_EQ(Die(), 0);
    dealer_ = 1; // a monster
    Monster(1, 2, 0, 10, 10);
    EXPECT_EQ(Die(), 0);
    EXPECT_TRUE(items_.empty());
}

TEST_F(ConditionDropTest, TheTableIsResetBeforeEveryLoad)
{
    Rows(Drop(0, kBoar, kGrace, 1000000) + Drop(0, kBoar, kSabre, 5, "ItemDur=\"2.5\""));
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows()[1].ItemDur, 2.5f);
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows()[2].MonsterID, -1);
    const std::string path = Data("broken.xml", "<MonsterItemDropByCondition><Drop");
    g_MonsterItemDropByCondition.LoadScript(path);
    EXPECT_TRUE(Logged("[error] [MonsterItemDropByCondition] Script file Load failed. (" + path + ")"));
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows()[0].Condition, -1) << "a failed load leaves the table reset";
    Wield(kKiller, kCleaver, -1);
    Die();
    EXPECT_TRUE(items_.empty());

    std::string many;
    for (int i = 0; i < MAX_MONSTER_CONDITION_DROP + 3; ++i)
        many += Drop(0, 2, kGrace, i);
    Rows(many);
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows().back().DropRate, MAX_MONSTER_CONDITION_DROP - 1);
    EXPECT_TRUE(Logged("the table holds 5000 rows, 3 more are left out"));
}
