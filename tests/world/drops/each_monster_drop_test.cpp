// The per-map list: its index and per-map files, and the three kinds of item its picker gives.
#include "drops_fixture.h"

#include "world/data/items/item.h"

#include <map>
#include <set>

namespace
{
constexpr int kHound = 2;

std::string Entry(const std::string& attributes)
{
    return "<DropItem MonsterID=\"2\" MonsterElement=\"-1\" " + attributes + " Rate=\"1000000\"/>";
}

class EachMonsterDropTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kHound, 2);
        Slayer(30);
    }

    // One entry for the hound on map 0, then n deaths in the band.
    void Drops(const std::string& entries, int n)
    {
        g_ItemDropControl.LoadEachMonsterMapBags();
        g_ItemDropControl.LoadEachMonsterMapBag(Data("bag.xml", "<MonsterMapItemDrop>" + entries + "</MonsterMapItemDrop>"), 0);
        items_.clear();
        for (int i = 0; i < n; ++i)
            g_ItemDropControl.DropEachMonsterItem(&gObj[kMonster], &gObj[kKiller], 0);
    }
};
} // namespace

TEST_F(EachMonsterDropTest, TheMapListNamesThePerMapFilesInAscendingOrderAndAReloadRebuildsTheList)
{
    const std::string folder = "Items/Drops/EachMonsterMapDrop/";
    Data(folder + "EachMonsterBag1.xml", "<MonsterMapItemDrop>" + Entry("Cat=\"14\" Index=\"2\"") + "</MonsterMapItemDrop>");
    Data(folder + "EachMonsterBag0.xml", "<MonsterMapItemDrop>" + Entry("Cat=\"14\" Index=\"1\"") + Entry("Cat=\"14\" Index=\"4\"") +
                                             "</MonsterMapItemDrop>");
    Data(folder + "EachMonsterBag3.xml", "<MonsterMapItemDrop><");
    g_ItemDropControl.LoadMapList(Data("Items/Drops/EachMonsterMapDrop.xml",
                                       "<ItemDropControl><Map Index=\"3\"/><Map Index=\"1\"/><Map Index=\"200\"/><Map "
                                       "Index=\"-1\"/><Map Index=\"0\"/><Map Index=\"5\"/></ItemDropControl>"));
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        log_->Clear();
        g_ItemDropControl.LoadEachMonsterMapBags();
        std::vector<std::pair<int, int>> loaded;
        for (const EACHMONSTER_DROP_ITEM& e : g_ItemDropControl.EachMonsterList())
            loaded.emplace_back(e.Map, e.Index);
        EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{0, 1}, {0, 4}, {1, 2}}));
        // The broken file of map 3 and the missing one of map 5 are each shown; the others load.
        EXPECT_EQ(LoggedCount("[EachMobDropList] Info file Load Fail"), 2);
        EXPECT_EQ(LoggedCount("file load!"), 2);
    }
}

TEST_F(EachMonsterDropTest, AnEntryIsTheMonsterMapsAndClassesForAKillerOnThatMap)
{
    struct Case
    {
        const char* name;
        std::string element;
        int monsterElement;
        int killerMap;
        bool drops;
    };
    const Case cases[] = {
        {"any element", "-1", 3, 0, true},
        {"the killer left the map", "-1", 0, 2, false},
        {"no element given reads 0: a monster of element 0", "", 0, 0, true},
        {"no element given reads 0: a monster of element 2", "", 2, 0, false},
        {"element 2 for a monster of element 2", "2", 2, 0, true},
        {"element 2 for a monster of element 1", "2", 1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gObj[kMonster].ElementNumber = c.monsterElement;
        gObj[kKiller].MapNumber = static_cast<uint16_t>(c.killerMap);
        const std::string element = c.element.empty() ? "" : "MonsterElement=\"" + c.element + "\" ";
        Drops("<DropItem MonsterID=\"2\" " + element + "Cat=\"8\" Index=\"0\" Rate=\"1000000\"/>", 1);
        EXPECT_EQ(items_.size(), c.drops ? 1u : 0u);
    }
    gObj[kMonster].Class = 3;
    Drops(Entry("Cat=\"8\" Index=\"0\""), 1);
    EXPECT_TRUE(items_.empty());
}

TEST_F(EachMonsterDropTest, ExcellentItemsDropAtLevelZeroWithASkillAndRareLuck)
{
    const int n = 3000;
    Drops(Entry("Cat=\"8\" Index=\"0\" MinLevel=\"7\" MaxLevel=\"9\" Skill=\"2\" Luck=\"2\" Exc=\"1\""), n);
    ASSERT_EQ(static_cast<int>(items_.size()), n);
    int lucky = 0;
    for (const drops::DropItemRequest& r : items_)
    {
        EXPECT_EQ(r.level, 0);
        EXPECT_EQ(r.skill, 1);
        lucky += r.luck;
    }
    EXPECT_TRUE(NearShare(lucky, n, 0.01));
    EXPECT_EQ(LoggedCount("Monster Item Drop [Each_Excellent]"), n);
}

TEST_F(EachMonsterDropTest, ExcellentHalfOfTheTimeKeepsTheExcellentDurabilityEitherWay)
{
    const int n = 2000;
    Drops(Entry("Cat=\"8\" Index=\"0\" Exc=\"2\""), n);
    const int excellentDurability = CalcItemDurability(ItemCode(8, 0), 0, 1, 0, nullptr);
    int excellent = 0;
    for (const drops::DropItemRequest& r : items_)
        EXPECT_EQ(r.durability, excellentDurability);
    excellent = LoggedCount("[Each_Excellent]");
    EXPECT_TRUE(NearShare(excellent, n, 0.5));
    EXPECT_EQ(excellent + LoggedCount("[Each_Normal v2]"), n);
}

TEST_F(EachMonsterDropTest, TheAdditionalOptionNeedsAShieldOrWingsOnAnOrdinaryEntry)
{
    const int n = 2000;
    for (const auto& [item, optioned] : {std::pair{"Cat=\"8\" Index=\"0\"", false}, std::pair{"Cat=\"6\" Index=\"0\"", true}})
    {
        SCOPED_TRACE(item);
        Drops(Entry(std::string(item) + " Option=\"1\""), n);
        std::set<int> levels;
        for (const drops::DropItemRequest& r : items_)
            levels.insert(r.option);
        EXPECT_EQ(levels, optioned ? (std::set<int>{0, 1, 2, 3}) : (std::set<int>{0}));
    }
}

TEST_F(EachMonsterDropTest, AnItemWithoutASerialLiesOnTheGroundAtOnceWithoutItsPeriod)
{
    ClearGround();
    Drops(Entry("Cat=\"14\" Index=\"1\" Durability=\"3\" Duration=\"600\""), 1);
    EXPECT_TRUE(items_.empty());
    const std::vector<const CMapItem*> ground = Ground();
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0]->m_Code, ItemCode(14, 1));
    EXPECT_EQ(ground[0]->m_Serial, 0u);
    EXPECT_EQ(ground[0]->PeriodDuration, 0);
    EXPECT_EQ((std::vector<int>{ground[0]->X, ground[0]->Y, static_cast<int>(ground[0]->m_Durability)}),
              (std::vector<int>{120, 130, 3}));
    EXPECT_TRUE(Logged("Monster Item Drop [Each_Normal] "));
}

TEST_F(EachMonsterDropTest, AnElementalItemWithoutASerialLiesOnTheGroundWithItsElement)
{
    ClearGround(64);
    ItemAttribute[ItemCode(12, 200)].Serial = 0;
    Drops(Entry("Cat=\"12\" Index=\"200\""), 40);
    EXPECT_TRUE(items_.empty());
    const std::vector<const CMapItem*> ground = Ground();
    ASSERT_EQ(ground.size(), 40u);
    std::set<int> elements;
    for (const CMapItem* item : ground)
    {
        elements.insert(item->m_SocketBonus);
        EXPECT_EQ(item->m_Harmony, 0);
        EXPECT_EQ(item->m_Socket[0], DROP_NO_SOCKET);
    }
    EXPECT_EQ(elements, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(EachMonsterDropTest, OrdinarySocketItemsOpenUpToFiveEmptySocketsAndKeepTheirPeriod)
{
    const int n = 3000;
    Drops(Entry("Cat=\"0\" Index=\"26\" Duration=\"86400\""), n);
    std::map<int, int> open;
    for (const drops::DropItemRequest& r : items_)
    {
        int k = 0;
        while (k < DROP_SOCKET_BYTES && r.sockets[k] == DROP_EMPTY_SOCKET)
            ++k;
        for (int rest = k; rest < DROP_SOCKET_BYTES; ++rest)
            EXPECT_EQ(r.sockets[rest], DROP_NO_SOCKET);
        ++open[k];
        EXPECT_EQ(r.expiry, 86400);
        EXPECT_EQ(r.element, 0);
    }
    for (int k = 0; k <= 5; ++k)
        EXPECT_TRUE(NearShare(open[k], n, 1.0 / 6)) << k;
}

TEST_F(EachMonsterDropTest, ElementalEntriesRollTheirElementAndDropOnlyElementalItems)
{
    const int n = 3000;
    Drops(Entry("Cat=\"12\" Index=\"200\" Element=\"1\""), n);
    std::map<int, int> elements;
    for (const drops::DropItemRequest& r : items_)
    {
        ++elements[r.element];
        EXPECT_EQ(r.durability, 0);
        EXPECT_EQ(r.sockets[0], DROP_NO_SOCKET);
    }
    // Without a row of the element-rate table for this server: 1-5 with equal chance, sent plus 16.
    EXPECT_EQ(elements.size(), 5u);
    for (int element = 17; element <= 21; ++element)
        EXPECT_TRUE(NearShare(elements[element], n, 0.2)) << element;

    Drops(Entry("Cat=\"8\" Index=\"0\" Element=\"1\""), 50);
    EXPECT_TRUE(items_.empty());

    // The ordinary kind rolls the element of an elemental item as 1-5.
    Drops(Entry("Cat=\"12\" Index=\"200\""), 500);
    for (const drops::DropItemRequest& r : items_)
        EXPECT_TRUE(r.element >= 1 && r.element <= 5) << int(r.element);
}

TEST_F(EachMonsterDropTest, AnUnusableItemIsLoggedAndDropsNothing)
{
    Drops(Entry("Cat=\"40\" Index=\"1\""), 1);
    EXPECT_TRUE(items_.empty());
    EXPECT_TRUE(Logged("[EachMobItemDrop] No Item 40,1"));
}
