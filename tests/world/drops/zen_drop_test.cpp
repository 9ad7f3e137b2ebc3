// The map zen table and the zen a killed monster leaves on the ground.
#include "drops_fixture.h"

#include <set>

namespace
{
constexpr int kHound = 2;

class ZenDropTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kHound, 2).Money = 1000;
        Slayer(30);
        ClearGround(64);
    }

    void Table(const std::string& root, const std::string& rows)
    {
        ItemDrop.LoadZenDrop(Data("ZenDrop.xml", "<ZenDropSystem " + root + ">" + rows + "</ZenDropSystem>"));
    }
    std::set<int> Amounts(int map, int level, int n = 400)
    {
        std::set<int> seen;
        for (int i = 0; i < n; ++i)
            seen.insert(GetMapZenDropAmount(map, level));
        return seen;
    }
    std::vector<std::pair<int, int>> Piles() const
    {
        std::vector<std::pair<int, int>> out;
        for (const CMapItem* item : Ground())
        {
            if (item->m_Code == ITEM_CODE_ZEN)
                out.emplace_back(item->X * 1000 + item->Y, static_cast<int>(item->m_BuyPrice));
        }
        return out;
    }
};
} // namespace

TEST_F(ZenDropTest, TheMapTableGivesTwiceItsAmountOrTheLevelTimesThat)
{
    struct Case
    {
        const char* name;
        std::string root;
        std::string rows;
        int map;
        std::set<int> amounts;
    };
    const std::string fixed = "<Map Number=\"7\" MinMoneyCount=\"100\" MaxMoneyCount=\"100\"/>";
    const Case cases[] = {
        {"off", "Enable=\"0\"", fixed, 7, {0}},
        {"a fixed amount", "Enable=\"1\"", fixed, 7, {200}},
        {"no row for the map", "Enable=\"1\"", fixed, 8, {0}},
        {"always multiplied by the level", "Enable=\"true\" MultiplyByMonsterLevel=\"Y\" MultiplyChanceRate=\"10000\"",
         fixed, 7, {200 * 12}},
        {"a range", "Enable=\"1\"", "<Map Number=\"7\" MinMoneyCount=\"10\" MaxMoneyCount=\"12\"/>", 7, {20, 22, 24}},
        {"the first of two rows for a map", "Enable=\"1\"",
         fixed + "<Map Number=\"7\" MinMoneyCount=\"5\" MaxMoneyCount=\"5\"/>", 7, {200}},
        {"a maximum below the minimum gives the minimum", "Enable=\"1\"",
         "<Map Number=\"7\" MinMoneyCount=\"100\" MaxMoneyCount=\"99\"/>", 7, {200}},
        {"a number past the maps is no row of another map", "Enable=\"1\"",
         "<Map Number=\"263\" MinMoneyCount=\"100\" MaxMoneyCount=\"100\"/>", 7, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Table(c.root, c.rows);
        EXPECT_EQ(Amounts(c.map, 12), c.amounts);
    }
    EXPECT_TRUE(Logged("[ZenDrop]"));
    EXPECT_TRUE(Logged("Map Number 263 is no map (0-116); the row is left out"));
}

TEST_F(ZenDropTest, AFileThatDoesNotLoadKeepsTheTable)
{
    Table("Enable=\"1\"", "<Map Number=\"3\" MinMoneyCount=\"50\" MaxMoneyCount=\"50\"/>");
    ItemDrop.LoadZenDrop(Data("ZenDrop.xml", "<ZenDropSystem"));
    EXPECT_TRUE(Logged("Failed to load"));
    EXPECT_EQ(GetMapZenDropAmount(3, 1), 100);
}

TEST_F(ZenDropTest, APileCarriesTheMonstersZenRaisedByTheKillersBonuses)
{
    struct Case
    {
        const char* name;
        int money;
        int increase;
        float extra;
        float rate;
        int expected; // 0: no pile
    };
    const Case cases[] = {
        {"the plain amount", 1000, 0, 0, 1.0f, 1000},
        {"a 40% money increase", 1000, 40, 0, 1.0f, 1400},
        {"the drop rate setting", 1000, 40, 0, 0.5f, 700},
        {"the extra money percentage", 1000, 0, 10.0f, 1.0f, 1100},
        {"no zen", 0, 40, 0, 1.0f, 0},
        {"less than one after the rate", 1, 0, 0, 0.5f, 0},
        {"past the 32-bit money a pile holds: the purse's maximum", 1500000000, 0, 0, 2.0f, 2000000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearGround(64);
        gObj[kMonster].Money = c.money;
        gObj[kKiller].MonsterZenBonus = static_cast<int16_t>(c.increase);
        gObj[kKiller].ExtraMoneyPercent = c.extra;
        gConfigArdo.MoneyAmountDropRate = c.rate;
        Seed(3); // no burst on this seed's first draw
        g_ItemDropControl.DropZen(&gObj[kMonster], &gObj[kKiller]);
        const auto piles = Piles();
        if (c.expected == 0)
        {
            EXPECT_TRUE(piles.empty());
            continue;
        }
        ASSERT_EQ(piles.size(), 1u);
        EXPECT_EQ(piles[0], (std::pair{120 * 1000 + 130, c.expected}));
    }
}

TEST_F(ZenDropTest, ABurstAddsFourPilesOfThePlainAmountUpAndLeftOfTheMonster)
{
    gObj[kKiller].MonsterZenBonus = 50;
    int bursts = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i)
    {
        ClearGround(64);
        log_->Clear();
        g_ItemDropControl.DropZen(&gObj[kMonster], &gObj[kKiller]);
        const auto piles = Piles();
        if (piles.size() == 1)
            continue;
        ASSERT_EQ(piles.size(), 5u);
        ++bursts;
        int main = 0;
        for (const auto& [cell, amount] : piles)
        {
            const int x = cell / 1000;
            const int y = cell % 1000;
            if (amount == 1500)
            {
                EXPECT_EQ(cell, 120 * 1000 + 130);
                ++main;
                continue;
            }
            EXPECT_EQ(amount, 1000);
            EXPECT_TRUE(x >= 118 && x <= 120 && y >= 128 && y <= 130) << x << "," << y;
        }
        EXPECT_EQ(main, 1);
        EXPECT_EQ(LoggedCount("Monster Item Drop [Zen] UserAcc:[Slayer],UserName:[Slayer],UserLevel:[30],map:[0],"
                              "monster:[2],money:[1000]"),
                  4);
    }
    EXPECT_TRUE(NearShare(bursts, n, 1.0 / 400));
}

TEST_F(ZenDropTest, TheDevilSquareMapsTakeNoPile)
{
    for (int map : {9, 32})
    {
        Mob(kHound, 2, map).Money = 1000;
        g_ItemDropControl.DropZen(&gObj[kMonster], &gObj[kKiller]);
        EXPECT_FALSE(Logged("Monster Item Drop [Zen]")) << map;
    }
    EXPECT_TRUE(Piles().empty());
}
