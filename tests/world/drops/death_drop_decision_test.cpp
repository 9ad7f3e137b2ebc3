// The death drop decision: the bonus scaling of the bands, which band a roll lands in, the apple, the deaths the
// no-drop control and the special kills claim, and the rates file.
#include "drops_fixture.h"

#include <functional>

namespace
{
constexpr int kPotion = ItemCode(14, 1);
constexpr int kLinenArmour = ItemCode(8, 0);
constexpr int kLuckyCoin = ItemCode(14, 100);
constexpr int kApple = ItemCode(14, 0);
constexpr int kHound = 2;
const char* kWhiteLine = "[gObjMonster_NoDropControl] Function Work! No Drop, Monster. Name [Mob]";
const char* kZenLine = "Monster Item Drop [Zen]";

class DeathDropTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        g_ItemDropControl.LoadAllMonsterList(
            Data("all.xml", "<AllMonsterItemDrop><DropItem MonsterMinLevel=\"1\" MonsterMaxLevel=\"10\" Cat=\"14\" "
                            "Index=\"1\" Rate=\"1000000\"/></AllMonsterItemDrop>"));
        g_ItemDropControl.LoadEachMonsterMapBag(
            Data("each.xml", "<MonsterMapItemDrop><DropItem MonsterID=\"2\" MonsterElement=\"-1\" Cat=\"8\" "
                             "Index=\"0\" Rate=\"1000000\"/></MonsterMapItemDrop>"),
            0);
        g_ItemDropControl.LoadEventList(Data("event.xml", "<EventItemDrop><DropItem EventType=\"3\" DropRate=\"-1\">"
                                                          "<Item Cat=\"14\" Index=\"100\"/><Monster ID=\"-1\" "
                                                          "MinLevel=\"-1\" MaxLevel=\"-1\"/></DropItem></EventItemDrop>"));
        Mob(kHound, 2).Money = 100;
        Slayer(30);
    }

    void Rates(const std::string& keys)
    {
        g_ItemDropControl.LoadDropRates(Data("rates.dat", "[ItemDropControl]\n" + keys));
    }
};
} // namespace

TEST(DropBandsTest, TheBonusScalesTheTwoItemBandsAndMovesTheOthersWithThem)
{
    struct Case
    {
        const char* name;
        ItemDropRates rates;
        int32_t bonus;
        DropBands expected;
    };
    const Case cases[] = {
        {"double", {100, 400, 500, 600, 5000, 10000}, 200, {200, 800, 900, 1000, 5400, 10000}},
        {"a hundred changes nothing", {100, 400, 500, 600, 5000, 10000}, 100, {100, 400, 500, 600, 5000, 10000}},
        {"no bonus", {100, 400, 500, 600, 5000, 10000}, 0, {100, 400, 500, 600, 5000, 10000}},
        {"half", {100, 400, 500, 600, 5000, 5000}, 50, {50, 200, 300, 400, 4800, 5000}},
        {"the top grows with zen", {100, 400, 500, 600, 5000, 5000}, 200, {200, 800, 900, 1000, 5400, 5400}},
        {"no all-monster band: nothing scales", {0, 400, 500, 600, 5000, 10000}, 200, {0, 400, 500, 600, 5000, 10000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DropBands b = ScaleDropBands(c.rates, c.bonus);
        EXPECT_EQ(b.allMonster, c.expected.allMonster);
        EXPECT_EQ(b.eachMonster, c.expected.eachMonster);
        EXPECT_EQ(b.event, c.expected.event);
        EXPECT_EQ(b.set, c.expected.set);
        EXPECT_EQ(b.zen, c.expected.zen);
        EXPECT_EQ(b.top, c.expected.top);
    }
}

TEST_F(DeathDropTest, ARollEqualToABoundGoesToTheNextBandAndAClosedBandFallsThrough)
{
    // NoItemRate 0: every roll is 0, so the bounds alone decide.
    struct Case
    {
        const char* name;
        const char* rates;
        bool eventOn;
        int code; // the one item asked for, -1 none
        bool zen;
    };
    const Case cases[] = {
        {"all-monster band above the roll", "AllMonsterItemDropRate=1\n", false, kPotion, false},
        {"a roll equal to the all-monster bound", "EachMonsterItemDropRate=1\n", false, kLinenArmour, false},
        {"a roll equal to the per-map bound, event open", "EventItemDropRate=1\nZenDropRate=1\n", true, kLuckyCoin,
         false},
        {"event band closed: zen", "EventItemDropRate=1\nSetItemDropRate=1\nZenDropRate=1\n", false, -1, true},
        {"every bound 0: nothing", "", true, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rates(c.rates);
        g_ItemDropControl.SetEventFlag(3, c.eventOn ? 1 : 0);
        items_.clear();
        log_->Clear();
        Kill();
        ASSERT_EQ(items_.size(), c.code < 0 ? 0u : 1u);
        if (c.code >= 0)
        {
            EXPECT_EQ(items_[0].code, c.code);
        }
        EXPECT_EQ(Logged(kZenLine), c.zen);
    }
}

TEST_F(DeathDropTest, ABandBelowThePreviousBoundNeverReceivesARollAndTheLoadSaysSo)
{
    Rates("AllMonsterItemDropRate=5\nEachMonsterItemDropRate=3\nEventItemDropRate=8\nSetItemDropRate=8\n"
          "ZenDropRate=10\nNoItemRate=9\n");
    EXPECT_TRUE(Logged("[ItemDropControl] EachMonsterItemDropRate (3) lies below AllMonsterItemDropRate (5): that "
                       "band never receives a roll"));
    g_ItemDropControl.SetEventFlag(3, 1);
    const int n = 4000;
    int zen = 0;
    for (int i = 0; i < n; ++i)
    {
        log_->Clear();
        Kill();
        zen += Logged(kZenLine) ? 1 : 0;
    }
    EXPECT_EQ(Requests(kLinenArmour), 0);
    EXPECT_TRUE(NearShare(Requests(kPotion), n, 0.5));
    EXPECT_TRUE(NearShare(Requests(kLuckyCoin), n, 0.3));
    EXPECT_TRUE(NearShare(zen, n, 0.2));
}

TEST_F(DeathDropTest, TheAppleFallsForKillersUpToItsLevel)
{
    Rates("AppleDropRate=2000\nAppleDropMonsterMaxLevel=20\n");
    for (const auto& [level, share] : {std::pair{20, 0.2}, std::pair{21, 0.0}, std::pair{1, 0.2}})
    {
        SCOPED_TRACE(level);
        Slayer(level);
        items_.clear();
        const int n = 3000;
        for (int i = 0; i < n; ++i)
            Kill();
        EXPECT_TRUE(NearShare(Requests(kApple), n, share));
        if (share > 0)
        {
            ASSERT_FALSE(items_.empty());
        }
        if (!items_.empty())
        {
            // At the monster's cell, level 0, durability 1, no sockets, no owner without a top damage dealer.
            const drops::DropItemRequest& apple = items_.front();
            EXPECT_EQ((std::vector<int>{apple.creator, apple.destination, apple.x, apple.y, apple.level,
                                        apple.durability, apple.lootOwner, apple.sockets[0], apple.element}),
                      (std::vector<int>{kMonster, 0, 120, 130, 0, 1, -1, 255, 0}));
        }
    }
}

TEST_F(DeathDropTest, RatesMissingFromTheFileTakeTheirDefaultsNotThePreviousValues)
{
    Rates("AllMonsterItemDropRate=700\nAppleDropRate=50\nNoItemRate=9999\n");
    EXPECT_EQ(g_ItemDropControl.Rates().AppleDropRate, 50);
    g_ItemDropControl.LoadDropRates(dir_.File("no such file.dat"));
    const ItemDropRates& r = g_ItemDropControl.Rates();
    EXPECT_EQ((std::vector<int32_t>{r.AllMonsterItemDropRate, r.EachMonsterItemDropRate, r.EventItemDropRate,
                                    r.SetItemDropRate, r.ZenDropRate, r.NoItemRate, r.AppleDropRate,
                                    r.AppleDropMonsterMaxLevel, r.BlueEggDrop}),
              (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 2000, 20, 200}));
}

TEST_F(DeathDropTest, TheNoDropControlAndTheSpecialKillsClaimTheirDeaths)
{
    struct Case
    {
        const char* name;
        std::function<void(OBJECT_DATA& monster, OBJECT_DATA& killer)> set;
        bool claimed;
        bool whiteLine; // claimed by the no-drop control (the special kills say nothing)
    };
    const Case cases[] = {
        {"an ordinary death", [](OBJECT_DATA&, OBJECT_DATA&) {}, false, false},
        {"map 102", [](OBJECT_DATA& m, OBJECT_DATA&) { m.MapNumber = 102; }, true, true},
        {"the doppelganger maps", [](OBJECT_DATA& m, OBJECT_DATA&) { m.MapNumber = 85; }, true, true},
        {"map 116", [](OBJECT_DATA& m, OBJECT_DATA&) { m.MapNumber = 116; }, true, true},
        {"a monster a user summoned", [](OBJECT_DATA& m, OBJECT_DATA&) { m.SummonIndex = kFirstUser + 1; }, true,
         true},
        {"a town guard", [](OBJECT_DATA& m, OBJECT_DATA&) { m.Class = 247; }, true, true},
        {"killed by a guard", [](OBJECT_DATA&, OBJECT_DATA& k) { k.Class = 249; }, true, true},
        {"a blood castle gate", [](OBJECT_DATA& m, OBJECT_DATA&) { m.Class = 131; }, true, true},
        {"an obelisk class", [](OBJECT_DATA& m, OBJECT_DATA&) { m.Class = 600; }, true, true},
        {"just past a claimed range", [](OBJECT_DATA& m, OBJECT_DATA&) { m.Class = 135; }, false, false},
        {"a stored siege NPC on an ordinary world", [](OBJECT_DATA& m, OBJECT_DATA&) { m.CsNpcType = 1; },
         false, false},
        {"a class that drops nothing at all", [](OBJECT_DATA& m, OBJECT_DATA&) { m.Class = 530; }, true, false},
    };
    Rates("AllMonsterItemDropRate=1\n");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& monster = Mob(kHound, 2);
        OBJECT_DATA& killer = Slayer(30);
        c.set(monster, killer);
        items_.clear();
        log_->Clear();
        Kill();
        EXPECT_EQ(items_.empty(), c.claimed);
        EXPECT_EQ(LoggedCount(kWhiteLine), c.whiteLine ? 1 : 0);
    }
}

TEST_F(DeathDropTest, ChaosCastleMonstersAreRemovedAndAStoredSiegeNpcDropsNothingOnTheSiegeWorld)
{
    Rates("AllMonsterItemDropRate=1\n");
    Mob(kHound, 2, 20);
    Kill();
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(gObj[kMonster].Connected, PLAYER_EMPTY);

    Mob(kHound, 2).CsNpcType = 1;
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    Kill();
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(LoggedCount(kWhiteLine), 2);
}

TEST_F(DeathDropTest, TheKillLogLinesNameTheMonsterAndItsKiller)
{
    for (const auto& [monsterClass, line] :
         {std::pair{53, "[GOLDENMONSTER_KILLLOG] MonsterIndex : 53 , CharacterName : Slayer"},
          std::pair{652, "[ColossusEvent][KILL_COLOSSUS_GOLD_DUZIRI] Killer : [Slayer][Slayer], MonsterIndex : [0], "
                         "Map[0], X[120], Y[130]"},
          std::pair{677, "[PetEvent][KILL_GOLDDUZIRI] Killer : [Slayer][Slayer], MonsterIndex : [0], Map[0], "
                         "X[120], Y[130]"}})
    {
        Mob(monsterClass, 2);
        Kill();
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(DeathDropTest, AnIndexOutsideTheTableDropsNothingAndIsLogged)
{
    Rates("AllMonsterItemDropRate=1\n");
    g_ItemDropControl.DropOnMonsterDeath(kMonster, kTotal);
    g_ItemDropControl.DropOnMonsterDeath(-1, kKiller);
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(LoggedCount("[ItemDropControl] no drop: object index outside the table"), 2);
}
