// The all-monster, event and set lists: what their loaders keep, and the items their pickers choose.
#include "drops_fixture.h"

#include "world/handlers/links/service_links.h"

#include <functional>
#include <map>
#include <set>

namespace
{
constexpr int kHound = 2;

class DropListsTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kHound, 2);
        Slayer(30, 0, 140, 150);
    }

    std::map<int, int> CodesOf(int n, const std::function<void()>& drop)
    {
        items_.clear();
        for (int i = 0; i < n; ++i)
            drop();
        std::map<int, int> counts;
        for (const drops::DropItemRequest& r : items_)
            ++counts[r.code];
        return counts;
    }
};

struct ListCase
{
    const char* name;
    const char* root;
    const char* failLine;
    std::function<void(const std::string&)> load;
    std::function<size_t()> size;
};

const ListCase kLists[] = {
    {"all-monster", "AllMonsterItemDrop", "[AllMobDropList] Info file Load Fail",
     [](const std::string& p) { g_ItemDropControl.LoadAllMonsterList(p); },
     [] { return g_ItemDropControl.AllMonsterList().size(); }},
    {"event", "EventItemDrop", "[ItemDropControl] Info file Load Fail",
     [](const std::string& p) { g_ItemDropControl.LoadEventList(p); },
     [] { return g_ItemDropControl.EventList().size(); }},
    {"set", "SetItemDrop", "[SetDropList] Info file Load Fail",
     [](const std::string& p) { g_ItemDropControl.LoadSetList(p); },
     [] { return g_ItemDropControl.SetList().size(); }},
    {"map list", "ItemDropControl", "[ItemDropControl] Info file Load Fail",
     [](const std::string& p) { g_ItemDropControl.LoadMapList(p); },
     [] { return g_ItemDropControl.MapList().size(); }},
};
} // namespace

TEST_F(DropListsTest, AFileThatDoesNotLoadKeepsTheListAndAnEmptyRootEmptiesIt)
{
    for (const ListCase& list : kLists)
    {
        SCOPED_TRACE(list.name);
        const std::string root = list.root;
        const char* item = root == "ItemDropControl" ? "Map" : "DropItem";
        list.load(Data("list.xml", "<" + root + "><" + item + " Index=\"1\"/><" + item + " Index=\"2\"/><Other/></" +
                                       root + ">"));
        ASSERT_EQ(list.size(), 3u) << "from the first entry on, every following sibling element";
        ASSERT_TRUE(Logged("list.xml file load!"));

        struct Attempt
        {
            const char* what;
            std::string content;
            size_t size;
            bool box;
        };
        const Attempt attempts[] = {
            {"broken XML", "<" + root + "><", 3, true},
            {"a file without the list's root", "<Something><" + std::string(item) + "/></Something>", 3, true},
            {"a missing file", "", 3, true},
            {"an empty root", "<" + root + "/>", 0, false},
        };
        for (const Attempt& a : attempts)
        {
            SCOPED_TRACE(a.what);
            log_->Clear();
            list.load(a.content.empty() ? dir_.File("absent.xml") : Data("again.xml", a.content));
            EXPECT_EQ(list.size(), a.size);
            EXPECT_EQ(Logged(list.failLine), a.box);
            EXPECT_EQ(Logged("file load!"), !a.box);
        }
    }
}

TEST_F(DropListsTest, EntriesAreReadWithHexadecimalNumbersAndMissingValuesReadZero)
{
    g_ItemDropControl.LoadEventList(Data("event.xml", "<EventItemDrop><DropItem EventType=\"0x0B\" DropRate=\"-1\">"
                                                      "<Item Cat=\"14\" Index=\"0x3F\" MaxLevel=\"0x102\"/>"
                                                      "</DropItem></EventItemDrop>"));
    ASSERT_EQ(g_ItemDropControl.EventList().size(), 1u);
    const EVENTLIST_DROP_ITEM& e = g_ItemDropControl.EventList()[0];
    EXPECT_EQ((std::vector<int>{e.EventType, e.Cat, e.Index, e.MinLevel, e.MaxLevel, e.MonsterID, e.MonsterMinLevel,
                                e.MonsterMaxLevel, e.DropRate}),
              (std::vector<int>{11, 14, 63, 0, 258, 0, 0, 0, -1}));
}

TEST_F(DropListsTest, TheAllMonsterPickerDrawsByWeightAmongTheMonstersLevel)
{
    g_ItemDropControl.LoadAllMonsterList(Data(
        "all.xml", "<AllMonsterItemDrop>"
                   "<DropItem MonsterMinLevel=\"1\" MonsterMaxLevel=\"10\" Cat=\"0\" Index=\"0\" MinLevel=\"3\" "
                   "MaxLevel=\"5\" Rate=\"200000\"/>"
                   "<DropItem MonsterMinLevel=\"3\" MonsterMaxLevel=\"10\" Cat=\"14\" Index=\"1\" Rate=\"300000\"/>"
                   "<DropItem MonsterMinLevel=\"1\" MonsterMaxLevel=\"10\" Cat=\"99\" Index=\"1\" Rate=\"200000\"/>"
                   "</AllMonsterItemDrop>"));
    const int n = 5000;
    std::map<int, int> codes = CodesOf(n, [] { g_ItemDropControl.DropAllMonsterItem(&gObj[kMonster], &gObj[kKiller], 0); });
    // Level 2: the second entry is not the monster's; an unusable item code drops nothing; the rest is empty.
    EXPECT_TRUE(NearShare(codes[ItemCode(0, 0)], n, 0.2));
    EXPECT_EQ(codes.size(), 1u);
    ASSERT_FALSE(items_.empty());
    const drops::DropItemRequest& sword = items_.front();
    EXPECT_GE(sword.level, 3);
    EXPECT_LE(sword.level, 5);
    EXPECT_EQ((std::vector<int>{sword.creator, sword.destination, sword.x, sword.y, sword.durability, sword.lootOwner,
                                sword.element, sword.sockets[4]}),
              (std::vector<int>{kMonster, 0, 120, 130, ItemAttribute[ItemCode(0, 0)].Durability, -1, 255, 255}));

    gObj[kMonster].Level = 40;
    EXPECT_TRUE(CodesOf(200, [] { g_ItemDropControl.DropAllMonsterItem(&gObj[kMonster], &gObj[kKiller], 0); }).empty());
}

TEST_F(DropListsTest, TheEventPickerWeighsRareEntriesMoreAndDropsOnlyForARunningEvent)
{
    const auto entry = [](int type, int rate, int cat, int index, const char* monster = "ID=\"-1\" MinLevel=\"-1\" MaxLevel=\"-1\"") {
        return "<DropItem EventType=\"" + std::to_string(type) + "\" DropRate=\"" + std::to_string(rate) +
               "\"><Item Cat=\"" + std::to_string(cat) + "\" Index=\"" + std::to_string(index) + "\"/><Monster " +
               monster + "/></DropItem>";
    };
    struct Case
    {
        const char* name;
        std::string entries;
        std::map<int, double> shares;
    };
    const Case cases[] = {
        {"every entry always: a uniform pick", entry(3, -1, 14, 100) + entry(3, -1, 14, 101), {{ItemCode(14, 100), 0.5}, {ItemCode(14, 101), 0.5}}},
        {"past 1,000,000: in the pool with weight 0, never picked", entry(3, 1000001, 14, 100) + entry(3, -1, 14, 101), {{ItemCode(14, 101), 1.0}}},
        {"item 0 of category 0 never drops", entry(3, -1, 0, 0) + entry(3, -1, 14, 101), {{ItemCode(14, 101), 1.0}}},
        {"half the deaths let the entry in, and then it weighs 2", entry(3, 500000, 14, 100) + entry(3, -1, 14, 101),
         {{ItemCode(14, 100), 0.5 * 2.0 / 3.0}, {ItemCode(14, 101), 0.5 + 0.5 / 3.0}}},
        {"an event that is off after the pick: nothing, though the other runs", entry(4, -1, 14, 100) + entry(3, -1, 14, 101),
         {{ItemCode(14, 101), 0.5}}},
        {"another monster's entry", entry(3, -1, 14, 100, "ID=\"3\" MinLevel=\"-1\" MaxLevel=\"-1\"") + entry(3, -1, 14, 101, "ID=\"-1\" MinLevel=\"3\" MaxLevel=\"-1\""), {}},
    };
    g_ItemDropControl.SetEventFlag(3, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_ItemDropControl.LoadEventList(Data("event.xml", "<EventItemDrop>" + c.entries + "</EventItemDrop>"));
        const int n = 3000;
        std::map<int, int> codes = CodesOf(n, [] { g_ItemDropControl.DropEventListItem(&gObj[kMonster], &gObj[kKiller], 0); });
        int total = 0;
        for (const auto& [code, count] : codes)
            total += count;
        double expectedTotal = 0;
        for (const auto& [code, share] : c.shares)
        {
            EXPECT_TRUE(NearShare(codes[code], n, share)) << code;
            expectedTotal += share;
        }
        EXPECT_TRUE(NearShare(total, n, expectedTotal));
        // At the killer's cell, durability computed by the item creation.
        for (const drops::DropItemRequest& r : items_)
            EXPECT_EQ((std::vector<int>{r.creator, r.destination, r.x, r.y, r.durability, r.element}),
                      (std::vector<int>{kKiller, 0, 140, 150, 0, 255}));
    }
}

TEST_F(DropListsTest, EventItemsDropOnlyOnTheOrdinaryWorld)
{
    g_ItemDropControl.LoadEventList(Data("event.xml", "<EventItemDrop><DropItem EventType=\"3\" DropRate=\"-1\">"
                                                      "<Item Cat=\"14\" Index=\"100\"/><Monster ID=\"-1\" "
                                                      "MinLevel=\"-1\" MaxLevel=\"-1\"/></DropItem></EventItemDrop>"));
    g_ItemDropControl.SetEventFlag(3, 1);
    for (int role : {SERVER_TYPE_CASTLE_SIEGE, SERVER_TYPE_OBELISK_WAR, SERVER_TYPE_BATTLEFIELD})
    {
        gConfigread.ServerType = role;
        log_->Clear();
        g_ItemDropControl.DropEventListItem(&gObj[kMonster], &gObj[kKiller], 0);
        EXPECT_TRUE(Logged("[EventItemDrop] events disabled on all non-Regular servers.")) << role;
    }
    EXPECT_TRUE(items_.empty());
}

TEST_F(DropListsTest, WhichEventTypesAreOnAndWhichOpenTheEventBand)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::vector<int> on;
        bool band;
    };
    const Case cases[] = {
        {"nothing runs", [] {}, {}, false},
        {"the bomb hunt", [] { gConfigArdo.BombHuntEventOn = 1; }, {11}, true},
        {"type 3", [] { g_ItemDropControl.SetEventFlag(3, 1); }, {3}, true},
        {"type 9 is on but opens no band", [] { g_ItemDropControl.SetEventFlag(9, 1); }, {9}, false},
        {"a flag of 2 opens the band, yet its type is off", [] { g_ItemDropControl.SetEventFlag(5, 2); }, {}, true},
        {"types 8, 11 and 13 take no flag", [] { for (int t : {8, 11, 13, 17, -1}) g_ItemDropControl.SetEventFlag(t, 1); }, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetDrops();
        gConfigArdo.BombHuntEventOn = 0;
        c.set();
        std::vector<int> on;
        for (int type = 0; type <= 20; ++type)
        {
            if (g_ItemDropControl.CheckEventType(type) != 255)
                on.push_back(type);
        }
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(g_ItemDropControl.IsAnyEventOn(), c.band);
    }
}

TEST_F(DropListsTest, TheLoginServicesEventSwitchSetsTheFourEventTypes)
{
    const auto send = [](uint8_t kind, uint8_t value) {
        const uint8_t frame[5] = {0xC1, 5, 0x61, kind, value};
        PellamProtocolCore(0x61, frame, sizeof(frame));
    };
    for (uint8_t kind = 1; kind <= 4; ++kind)
        send(kind, 1);
    send(5, 1);
    std::vector<int> on;
    for (int type = 0; type <= 16; ++type)
    {
        if (g_ItemDropControl.CheckEventType(type) != 255)
            on.push_back(type);
    }
    EXPECT_EQ(on, (std::vector<int>{3, 4, 5, 6}));
    send(2, 0);
    EXPECT_EQ(g_ItemDropControl.CheckEventType(4), 255);
}

TEST_F(DropListsTest, TheSetPickerDrawsOnTheTwoSetMapsOnly)
{
    g_ItemDropControl.LoadSetList(Data(
        "set.xml", "<SetItemDrop>"
                   "<DropItem Cat=\"7\" Index=\"1\" MinLevel=\"5\" MaxLevel=\"9\" Luck=\"1\" Option=\"0\" "
                   "Duration=\"3600\" LandofTrialsRate=\"2500000\" AcheronRate=\"1000000\"/>"
                   "<DropItem Cat=\"8\" Index=\"1\" MaxLevel=\"0\" Luck=\"0\" Option=\"1\" LandofTrialsRate=\"0\" "
                   "AcheronRate=\"3000000\"/>"
                   "</SetItemDrop>"));
    const int n = 4000;
    struct Case
    {
        int map;
        double helm;
        double armour;
    };
    for (const Case& c : {Case{31, 0.25, 0.0}, Case{91, 0.1, 0.3}, Case{0, 0.0, 0.0}})
    {
        SCOPED_TRACE(c.map);
        gObj[kMonster].MapNumber = static_cast<uint16_t>(c.map);
        std::map<int, int> codes = CodesOf(n, [] { g_ItemDropControl.DropSetListItem(&gObj[kMonster], &gObj[kKiller], 0); });
        EXPECT_TRUE(NearShare(codes[ItemCode(7, 1)], n, c.helm));
        EXPECT_TRUE(NearShare(codes[ItemCode(8, 1)], n, c.armour));
    }
    gObj[kMonster].MapNumber = 91;
    CodesOf(500, [] { g_ItemDropControl.DropSetListItem(&gObj[kMonster], &gObj[kKiller], 0); });
    for (const drops::DropItemRequest& r : items_)
    {
        // At the killer's cell and his, with a skill, a set option of the item's tiers, and the entry's options.
        EXPECT_EQ((std::vector<int>{r.creator, r.destination, r.x, r.y, r.lootOwner, r.skill, r.durability}),
                  (std::vector<int>{kKiller, 0, 140, 150, kKiller, 1, 0}));
        EXPECT_NE(r.setOption, 0);
        if (r.code == ItemCode(7, 1))
        {
            EXPECT_TRUE(r.level >= 5 && r.level <= 9 && r.luck == 1 && r.option == 0 && r.expiry == 3600) << r.level;
        }
        else
        {
            EXPECT_TRUE(r.level == 0 && r.luck == 0 && r.option >= 0 && r.option <= 3) << r.option;
        }
    }
}

TEST(DropRollsTest, TheLevelAndOptionRules)
{
    struct Case
    {
        int min;
        int max;
        int low;
        int high;
    };
    gWRandom512.Seed(7);
    for (const Case& c : {Case{4, 0, 0, 0}, Case{3, 3, 3, 3}, Case{7, 5, 7, 7}, Case{5, 9, 5, 9}})
    {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(drops::ListLevel(c.min, c.max));
        EXPECT_EQ(*seen.begin(), c.low) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.min << ".." << c.max;
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
    }
    // The managers' rule: a maximum that does not lie above the minimum gives the minimum.
    platform::srand(7);
    for (const Case& c : {Case{7, 5, 7, 7}, Case{3, 3, 3, 3}, Case{2, 4, 2, 4}})
    {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(drops::RangeLevel(c.min, c.max));
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.begin(), c.low);
    }
    struct Option
    {
        int k;
        int p;
        int level;
    };
    for (const Option& o : {Option{0, 3, 3}, Option{0, 4, 0}, Option{1, 7, 2}, Option{1, 8, 0}, Option{2, 11, 1},
                            Option{2, 12, 0}, Option{255, 0, 0}})
        EXPECT_EQ(drops::OptionLevelOf(o.k, o.p), o.level) << o.k << "/" << o.p;
}
