// The appointed drops: their file with its checks, and the group chances of the monsters they name.
#include "drops_fixture.h"

#include <map>
#include <set>

namespace
{
constexpr int kBoar = 3;

class AppointItemDropTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kBoar, 4);
        Slayer(30, 0, 140, 150);
    }

    void Load(const std::string& monsters, const std::string& groups)
    {
        Data("Monsters/AppointItemDrop.xml", "<AppointItemDrop><MonsterList>" + monsters + "</MonsterList><ItemDrop>" +
                                                 groups + "</ItemDrop></AppointItemDrop>");
        g_AppointItemDrop.LoadData();
    }
    int Deaths(int n)
    {
        items_.clear();
        int dropped = 0;
        for (int i = 0; i < n; ++i)
            dropped += g_AppointItemDrop.DropItem(&gObj[kKiller], &gObj[kMonster]);
        return dropped;
    }
};

std::string Link(int id, int group)
{
    return "<Monster ID=\"" + std::to_string(id) + "\" DropGroup=\"" + std::to_string(group) + "\"/>";
}
std::string Group(int id, const std::string& denominator, const std::string& items)
{
    return "<DropGroup ID=\"" + std::to_string(id) + "\"" + denominator + ">" + items + "</DropGroup>";
}
std::string Item(int cat, int index, int rate, const std::string& more = "")
{
    return "<Item Cat=\"" + std::to_string(cat) + "\" Index=\"" + std::to_string(index) + "\" DropRate=\"" +
           std::to_string(rate) + "\" " + more + "/>";
}
} // namespace

TEST_F(AppointItemDropTest, AGroupDropsTheSumOfItsWeightsOverItsDenominator)
{
    struct Case
    {
        const char* name;
        std::string items;
        const char* denominator;
        std::map<int, double> shares;
    };
    const Case cases[] = {
        {"two items of 1% each", Item(14, 2, 100) + Item(14, 8, 100), " Denominator=\"10000\"",
         {{ItemCode(14, 2), 0.01}, {ItemCode(14, 8), 0.01}}},
        {"weights past the denominator never come", Item(14, 2, 600) + Item(14, 8, 600), " Denominator=\"1000\"",
         {{ItemCode(14, 2), 0.6}, {ItemCode(14, 8), 0.4}}},
        {"a weight equal to the denominator always drops", Item(14, 2, 50), " Denominator=\"50\"",
         {{ItemCode(14, 2), 1.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Link(kBoar, 1), Group(1, c.denominator, c.items));
        ASSERT_TRUE(g_AppointItemDrop.IsEnabled());
        const int n = 20000;
        const int dropped = Deaths(n);
        double total = 0;
        for (const auto& [code, share] : c.shares)
        {
            EXPECT_TRUE(NearShare(Requests(code), n, share)) << code;
            total += share;
        }
        EXPECT_TRUE(NearShare(dropped, n, total));
    }
    // The item lands on the killer's cell.
    ASSERT_FALSE(items_.empty());
    EXPECT_EQ((std::vector<int>{items_[0].creator, items_[0].destination, items_[0].x, items_[0].y}),
              (std::vector<int>{kKiller, 0, 140, 150}));
}

TEST_F(AppointItemDropTest, TheItemTakesItsLevelRangeFlagsAndRolledOptions)
{
    Load(Link(kBoar, 1), Group(1, " Denominator=\"1\"",
                               Item(1, 2, 1, "MinLevel=\"3\" MaxLevel=\"6\" Skill=\"1\" Luck=\"1\" Option=\"1\" Exc=\"1\"")));
    const int n = 3000;
    EXPECT_EQ(Deaths(n), n);
    std::set<int> levels;
    std::map<int, int> options;
    for (const drops::DropItemRequest& r : items_)
    {
        levels.insert(r.level);
        ++options[r.option];
        EXPECT_EQ(r.skill, 1);
        EXPECT_EQ(r.luck, 1);
        EXPECT_EQ(r.durability, CalcItemDurability(ItemCode(1, 2), r.level, 1, 0, nullptr));
    }
    EXPECT_EQ(levels, (std::set<int>{3, 4, 5, 6}));
    // Level 3 one time in five, else 0, 1 or 2 evenly.
    EXPECT_TRUE(NearShare(options[3], n, 0.2));
    EXPECT_TRUE(NearShare(options[0], n, 0.8 / 3));
}

TEST_F(AppointItemDropTest, AMonsterWithoutALinkOrItsGroupDropsNothing)
{
    Load(Link(kBoar, 9) + Link(4, 1), Group(1, " Denominator=\"1\"", Item(14, 2, 1)));
    EXPECT_EQ(Deaths(50), 0);
    gObj[kMonster].Class = 4;
    EXPECT_EQ(Deaths(50), 50);
    gObj[kMonster].Class = 5;
    EXPECT_EQ(Deaths(50), 0);
}

TEST_F(AppointItemDropTest, TheLoadShowsItsErrorsAndAGroupWithoutADenominatorIsLeftOut)
{
    Load(Link(kBoar, 1) + Link(kBoar, 2) + Link(4, 2),
         Group(1, " Denominator=\"1\"", Item(14, 2, 1) + Item(40, 0, 0)) + Group(2, "", Item(14, 8, 1)) +
             Group(3, " Denominator=\"0\"", Item(14, 8, 1)) + Group(1, " Denominator=\"1\"", Item(14, 8, 1)));
    EXPECT_TRUE(Logged("[AppointItemDrop.xml] Error - link already exists (3) (2)"));
    EXPECT_TRUE(Logged("[AppointItemDrop.xml] Error - Denominator is ZERO (Group:2)"));
    EXPECT_TRUE(Logged("[AppointItemDrop.xml] Error - Denominator is ZERO (Group:3)"));
    EXPECT_TRUE(Logged("[ !! ERROR !! ]  at 'AppointItemDrop.xml' Wrong Item Index Found Type:40, Index:0"));
    EXPECT_EQ(g_AppointItemDrop.Links().at(kBoar).DropGroup, 1);
    ASSERT_TRUE(g_AppointItemDrop.IsEnabled());
    EXPECT_EQ(g_AppointItemDrop.Groups().size(), 1u);
    EXPECT_EQ(g_AppointItemDrop.Groups().at(1).Items.size(), 2u) << "the first group of an ID stays";

    // The boar still drops from its group; the monster linked to the group without a denominator does not.
    EXPECT_EQ(Deaths(20), 20);
    EXPECT_EQ(Requests(ItemCode(14, 2)), 20);
    gObj[kMonster].Class = 4;
    EXPECT_EQ(Deaths(20), 0);
}

TEST_F(AppointItemDropTest, AFileThatDoesNotParseChangesNothing)
{
    Load(Link(kBoar, 1), Group(1, " Denominator=\"1\"", Item(14, 2, 1)));
    Data("Monsters/AppointItemDrop.xml", "<AppointItemDrop><");
    g_AppointItemDrop.LoadData();
    EXPECT_TRUE(Logged("Error loading"));
    EXPECT_EQ(Deaths(10), 10);
}
