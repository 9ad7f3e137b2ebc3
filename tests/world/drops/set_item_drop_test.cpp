// The set item drop manager: its rules, and the set items an entry gives.
#include "drops_fixture.h"

#include <set>

namespace
{
constexpr int kWildCat = 6;

class SetItemDropTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kWildCat, 10);
        Slayer(30);
    }

    void Load(const std::string& rules, int useRate = 1000000)
    {
        gSetItemDrop.LoadData(Data("SetItemDropManager.xml", "<SetItemDropManager DropUseRate=\"" +
                                                                 std::to_string(useRate) + "\">" + rules +
                                                                 "</SetItemDropManager>"));
    }
    int Deaths(int n)
    {
        items_.clear();
        int dropped = 0;
        for (int i = 0; i < n; ++i)
            dropped += gSetItemDrop.DropItem(&gObj[kMonster], &gObj[kKiller]) ? 1 : 0;
        return dropped;
    }
};

std::string Rule(const std::string& attributes, const std::string& entries)
{
    return "<Rule " + attributes + ">" + entries + "</Rule>";
}
std::string Entry(const std::string& attributes)
{
    return "<ItemDrop " + attributes + "/>";
}
const std::string kAnywhere = "MonsterIndex=\"-1\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"255\"";
} // namespace

TEST_F(SetItemDropTest, ARuleTakesTheMonstersAndKillersItNames)
{
    struct Case
    {
        const char* name;
        std::string rule;
        int killerLevel;
        bool drops;
    };
    const std::string helm = Entry("Cat=\"7\" Count=\"1\" DropRate=\"1\"");
    const Case cases[] = {
        {"anywhere", Rule(kAnywhere, helm), 30, true},
        {"a killer of level 0 without a minimum", Rule(kAnywhere, helm), 0, true},
        {"a killer of 730 without a maximum", Rule(kAnywhere, helm), 730, true},
        {"a killer of 731 without a maximum", Rule(kAnywhere, helm), 731, false},
        {"a killer of 820 with MAX", Rule(kAnywhere + " PlayerMaxLevel=\"MAX\"", helm), 820, true},
        {"another class", Rule("MonsterIndex=\"5\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"255\"", helm), 30,
         false},
        {"another map", Rule("MonsterIndex=\"-1\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"3\"", helm), 30,
         false},
        {"a monster below the level", Rule("MonsterIndex=\"-1\" MonsterMinLevel=\"11\" MonsterMaxLevel=\"-1\" MapNumber=\"255\"", helm),
         30, false},
        {"no entries", Rule(kAnywhere, ""), 30, false},
        {"weights of 0", Rule(kAnywhere, Entry("Cat=\"7\" Count=\"1\" DropRate=\"0\"")), 30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(c.rule);
        gObj[kKiller].Level = static_cast<int16_t>(c.killerLevel);
        EXPECT_EQ(Deaths(20), c.drops ? 20 : 0);
    }
}

TEST_F(SetItemDropTest, TheManagerIsAskedByItsRateAndAFailedLoadLeavesItInactive)
{
    const std::string rule = Rule(kAnywhere, Entry("Cat=\"7\" Count=\"1\" DropRate=\"1\""));
    Load(rule, 300000);
    const int n = 3000;
    EXPECT_TRUE(NearShare(Deaths(n), n, 0.3));
    Load(rule, 0);
    EXPECT_EQ(Deaths(100), 0);
    Load(rule);
    gSetItemDrop.LoadData(Data("SetItemDropManager.xml", "<SetItemDropManager"));
    EXPECT_TRUE(Logged("file load fail"));
    EXPECT_EQ(gSetItemDrop.DropUseRate(), 0);
    EXPECT_TRUE(gSetItemDrop.Rules().empty());
    EXPECT_EQ(Deaths(100), 0);
}

TEST_F(SetItemDropTest, AnEntryGivesItsCountOfSetItemsEachWithItsOwnRolls)
{
    Load(Rule(kAnywhere, Entry("Cat=\"255\" MinLevel=\"2\" MaxLevel=\"5\" Count=\"3\" Skill=\"255\" Luck=\"255\" "
                               "Option=\"255\" Exc=\"2;7\" DropRate=\"1\"")));
    const int n = 600;
    EXPECT_EQ(Deaths(n), n);
    ASSERT_EQ(static_cast<int>(items_.size()), 3 * n);
    std::set<int> categories;
    std::set<int> levels;
    std::set<int> options;
    for (const drops::DropItemRequest& r : items_)
    {
        EXPECT_NE(gSetItemOption.IsSetItem(r.code), 0) << r.code;
        EXPECT_NE(r.setOption, 0);
        categories.insert(ItemCategory(r.code));
        levels.insert(r.level);
        options.insert(r.option);
        EXPECT_EQ(r.excellent, 0x08);
        EXPECT_EQ(r.sockets[0], 7);
        EXPECT_EQ((std::vector<int>{r.creator, r.destination, r.x, r.y, r.lootOwner, r.durability}),
                  (std::vector<int>{kMonster, 0, 120, 130, kKiller, 0}));
    }
    EXPECT_EQ(categories, (std::set<int>{0, 7, 8, 9, 10, 11}));
    EXPECT_EQ(levels, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(options, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

// A chosen entry of Count 0 takes the death without an item; an entry without set items gives it back.
TEST_F(SetItemDropTest, ACountOfZeroKeepsTheDeathAndAMissingSetOptionGivesItBack)
{
    struct Case
    {
        const char* name;
        std::string entry;
        bool dropped;
        int requests;
        bool errorLine;
    };
    const Case cases[] = {
        {"a count of 0", Entry("Cat=\"7\" Count=\"0\" DropRate=\"1\""), true, 0, false},
        {"a category without set items", Entry("Cat=\"14\" Count=\"2\" DropRate=\"1\""), false, 0, true},
        {"two of a category", Entry("Cat=\"8\" Count=\"2\" DropRate=\"1\""), true, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Rule(kAnywhere, c.entry));
        log_->Clear();
        EXPECT_EQ(Deaths(1), c.dropped ? 1 : 0);
        EXPECT_EQ(static_cast<int>(items_.size()), c.requests);
        EXPECT_EQ(Logged("ERROR - Set Item Option not found (0) (Cat:14) CSetItemDrop::DropItem (Slayer)(6)"),
                  c.errorLine);
    }
}

TEST_F(SetItemDropTest, EntriesAreChosenByWeight)
{
    Load(Rule(kAnywhere, Entry("Cat=\"7\" Count=\"1\" DropRate=\"5\"") + Entry("Cat=\"8\" Count=\"1\" DropRate=\"5\"")));
    const int n = 4000;
    Deaths(n);
    int helms = 0;
    for (const drops::DropItemRequest& r : items_)
        helms += ItemCategory(r.code) == 7 ? 1 : 0;
    EXPECT_TRUE(NearShare(helms, n, 0.5));
}
