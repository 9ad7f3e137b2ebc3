// The item monster spawner: its list, spots raised by a dropped item, private attacks, and the expiry of spots.
#include "item_bags_fixture.h"

#include "common/map_server_table.h"
#include "tests/world/world_state_restore.h"
#include "world/monsters/monster_actions.h"
#include "world/data/monsters/monster_attr.h"
#include "world/data/user_data.h"

namespace
{
constexpr int kHorn = ItemCode(14, 130);
constexpr int kBell = ItemCode(14, 131);
constexpr int kBoar = 3;

class SpawnerTest : public ItemBagsTest
{
protected:
    void SetUp() override
    {
        ItemBagsTest::SetUp();
        savedCode_ = gConfigread.ServerCode;
        gConfigread.ServerCode = 3;
        g_MapServerManager.LoadData(Data("MapServerInfo.xml", R"(<MapServer><ServerList>
            <Server Code="3" Group="0" Initiation="1" IP="127.0.0.1" Port="55901" /></ServerList></MapServer>)")
                                        .c_str());
        Items(Item(kHorn, kBoar, 2, 2, true, true, false) + Item(kBell, 4, 1, 1, false, false, false));
        // The spot's monsters are set up from the monster list: a class it lacks raises nothing.
        gMAttr.LoadMonsterList(Data("MonsterList.xml", "<MonsterList>" + MonsterClass(kBoar, "Boar") +
                                                            MonsterClass(4, "Bat") + "</MonsterList>"));
        Opener(100, 120, 130);
    }
    void TearDown() override
    {
        gMAttr.LoadMonsterList(Data("NoMonsters.xml", "<MonsterList />"));
        ResetMapServerTable();
        gConfigread.ServerCode = savedCode_;
        ItemBagsTest::TearDown();
    }
    void Items(const std::string& items)
    {
        Data("Items/ItemMonsterSpawner.xml", "<ItemMonsterSpawner>" + items + "</ItemMonsterSpawner>");
        Spawner().LoadData();
    }
    static std::string Item(int code, int monster, int count, int minutes, bool privateSpot, bool party, bool guild)
    {
        auto flag = [](bool on) { return on ? "\"yes\"" : "\"0\""; };
        return "<Item ItemCat=\"" + std::to_string(ItemCategory(code)) + "\" ItemIndex=\"" +
               std::to_string(ItemIndex(code)) + "\"><Spawn MonsterID=\"" + std::to_string(monster) + "\" Count=\"" +
               std::to_string(count) + "\" Duration=\"" + std::to_string(minutes) +
               "\" /><Private Active=" + flag(privateSpot) + "><Party Enable=" + flag(party) +
               " /><Guild Enable=" + flag(guild) + " /></Private></Item>";
    }
    static std::string MonsterClass(int index, const std::string& name)
    {
        return "<Monster Index=\"" + std::to_string(index) + "\" Name=\"" + name +
               "\" Level=\"5\" HP=\"100\" MP=\"10\" DamageMin=\"4\" DamageMax=\"8\" Defense=\"3\" "
               "AttackRate=\"10\" BlockRate=\"5\" MoveRange=\"3\" AttackRange=\"1\" ViewRange=\"6\" "
               "MoveSpeed=\"400\" AttackSpeed=\"1000\" RegenTime=\"10\" Attribute=\"1\" />";
    }
    static ItemMonsterSpawner& Spawner() { return ItemMonsterSpawner::GetInstance(); }
    int32_t savedCode_ = 0;
};
} // namespace

TEST_F(SpawnerTest, TheListReadsEachItemWithItsDefaults)
{
    Items(Item(kHorn, kBoar, 4, 10, true, true, false) + "<Item ItemCat=\"14\" ItemIndex=\"131\" />");
    ASSERT_TRUE(Spawner().Loaded());
    ASSERT_EQ(Spawner().Items().size(), 2u);
    const SPAWNER_ITEM& horn = Spawner().Items()[0];
    EXPECT_EQ((std::vector<int>{horn.MonsterID, horn.Count, horn.Duration}), (std::vector<int>{3, 4, 10}));
    EXPECT_TRUE(horn.Private && horn.Party && !horn.Guild);
    const SPAWNER_ITEM& bare = Spawner().Items()[1];
    EXPECT_EQ((std::vector<int>{bare.MonsterID, bare.Count, bare.Duration}), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(bare.Private || bare.Party || bare.Guild);
    EXPECT_TRUE(Logged("[ItemMonsterSpawner] loaded 2 node(s)"));
    EXPECT_EQ(Spawner().FindItem(kHorn), &horn);
    EXPECT_EQ(Spawner().FindItem(ItemCode(14, 1)), nullptr);

    std::filesystem::remove(dir_.Path() / "Items" / "ItemMonsterSpawner.xml");
    Spawner().LoadData();
    EXPECT_FALSE(Spawner().Loaded());
    EXPECT_TRUE(Logged("[error] [ItemMonsterSpawner] File " +
                       gConfigread.BuildDataPath("Items\\ItemMonsterSpawner.xml") + " not found!"));
    EXPECT_EQ(Spawner().FindItem(kHorn), nullptr) << "nothing is recognised while the list is not loaded";

    Items("");
    Data("Items/ItemMonsterSpawner.xml", "<Other />");
    Spawner().LoadData();
    EXPECT_TRUE(Spawner().Loaded()) << "a file without the root loads no items";
    EXPECT_TRUE(Spawner().Items().empty());
}

TEST_F(SpawnerTest, ADroppedItemRaisesItsMonstersBesideTheUser)
{
    EXPECT_FALSE(Spawner().CreateSpot(kOpener, ItemCode(14, 1))) << "not a spawner item";
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kHorn));
    ASSERT_EQ(Spawner().Spots().size(), 1u);
    const SPAWN_SPOT& spot = Spawner().Spots()[0];
    EXPECT_EQ(spot.OwnerName, "Opener");
    EXPECT_EQ(spot.ItemCode, kHorn);
    EXPECT_EQ(spot.ExpireTick, Now() + 2 * 60000);
    ASSERT_EQ(spot.Monsters.size(), 2u);
    for (const ObjectRef& ref : spot.Monsters)
    {
        const int index = ref.Index;
        const OBJECT_DATA& m = gObj[index];
        EXPECT_EQ(m.Class, kBoar);
        EXPECT_EQ(m.MapNumber, 0);
        EXPECT_TRUE(m.X - 120 == 0 || m.X - 120 == 1) << m.X;
        EXPECT_TRUE(m.Y - 130 == 0 || m.Y - 130 == 1) << m.Y;
        EXPECT_EQ(m.StartX, m.X);
        EXPECT_EQ(m.StartY, m.Y);
        EXPECT_EQ(m.MoveTargetX, m.X);
        EXPECT_EQ(m.MoveTargetY, m.Y);
        EXPECT_EQ(m.PosNum, -1);
        EXPECT_TRUE(Spawner().IsSpotMonster(index));
    }

    // A spot monster killed away from its cell comes back on it, chasing for one act.
    OBJECT_DATA& first = gObj[spot.Monsters[0].Index];
    const int16_t startX = first.StartX;
    const int16_t startY = first.StartY;
    first.X = first.TX = static_cast<int16_t>(startX + 5);
    first.Live = 0;
    EXPECT_EQ(gObjMonsterRespawn(first.m_Index), 1);
    EXPECT_EQ(first.X, startX);
    EXPECT_EQ(first.Y, startY);
    EXPECT_EQ(gObjMonsterMood(first), MONSTER_MOOD_CHASING);
    EXPECT_EQ(first.MoodCounter, 1);
    EXPECT_TRUE(
        Logged("[ItemMonsterSpawner] [Opener][Opener] spot has been created (monster: 3, count: 2, duration: 2, "
               "map: 0 (120:130))"));

    // A second drop while the first spot lives makes a second spot.
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kBell));
    EXPECT_EQ(Spawner().Spots().size(), 2u);
    EXPECT_FALSE(Spawner().IsSpotMonster(kOpener));
}

TEST_F(SpawnerTest, WithoutAFreeMonsterSlotNothingIsUsedUp)
{
    for (int i = 0; i < kMonsters; ++i)
        Monster(i, 2, 0, 10, 10);
    EXPECT_FALSE(Spawner().CreateSpot(kOpener, kHorn));
    EXPECT_TRUE(
        Logged("[ItemMonsterSpawner] [Opener][Opener] spot refused: no monster of class 3 could be raised on map 0"));
    ASSERT_EQ(Spawner().Spots().size(), 1u);
    EXPECT_TRUE(Spawner().Spots()[0].OwnerName.empty()) << "the spot stays free for the next drop";
    gObjDel(0);
    gObjDel(1);
    EXPECT_TRUE(Spawner().CreateSpot(kOpener, kHorn));
    EXPECT_EQ(Spawner().Spots().size(), 1u);
}

TEST_F(SpawnerTest, OnlyTheOwnerAndTheEntrysCircleMayAttackAPrivateSpot)
{
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kHorn));
    const int boar = Spawner().Spots()[0].Monsters[0].Index;
    const int stranger = kFirstUser + 1;
    const int partner = kFirstUser + 2;
    const int guildmate = kFirstUser + 3;
    User(stranger, "Stranger", 0, 121, 131);
    User(partner, "Partner", 0, 121, 131);
    User(guildmate, "Guildmate", 0, 121, 131);
    gObj[kOpener].PartyNumber = gObj[partner].PartyNumber = 4;
    gObj[kOpener].lpUserData->GuildNumber = gObj[guildmate].lpUserData->GuildNumber = 9;
    struct Case
    {
        const char* name;
        int attacker;
        int target;
        bool refused;
    };
    const Case cases[] = {
        {"the owner", kOpener, boar, false},
        {"a member of the owner's party", partner, boar, false},
        {"a member of the owner's guild (the guild switch is off)", guildmate, boar, true},
        {"a stranger", stranger, boar, true},
        {"anyone on a monster of no spot", stranger, kOpener, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearSent();
        EXPECT_EQ(Spawner().CheckPrivateAttack(c.attacker, c.target), c.refused);
        EXPECT_EQ(Notices(c.attacker),
                  c.refused ? std::vector<std::string>{"Monster is privated by Opener"} : std::vector<std::string>{});
    }
    // While the owner is away his party cannot come in either.
    gObj[kOpener].Connected = PLAYER_LOGGED;
    EXPECT_TRUE(Spawner().CheckPrivateAttack(partner, boar));
    // A list reloaded without the spot's item leaves its monsters open to all.
    Items(Item(kBell, 4, 1, 1, true, false, false));
    EXPECT_TRUE(Spawner().IsSpotMonster(boar));
    EXPECT_FALSE(Spawner().CheckPrivateAttack(stranger, boar));
}

TEST_F(SpawnerTest, ASpotEndsWhenItsMinutesAreOverAndItsPlaceIsTakenAgain)
{
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kHorn));
    const std::vector<ObjectRef> boars = Spawner().Spots()[0].Monsters;
    Advance(2 * 60000 - 1);
    Spawner().ExpireSpots();
    EXPECT_EQ(Spawner().Spots()[0].OwnerName, "Opener");
    Advance(1);
    Spawner().ExpireSpots();
    const SPAWN_SPOT& spot = Spawner().Spots()[0];
    EXPECT_TRUE(spot.OwnerName.empty());
    EXPECT_EQ(spot.ItemCode, -1);
    EXPECT_EQ(spot.ExpireTick, 0u);
    EXPECT_TRUE(spot.Monsters.empty());
    for (const ObjectRef& ref : boars)
    {
        const int index = ref.Index;
        EXPECT_EQ(gObj[index].Connected, PLAYER_EMPTY);
        EXPECT_EQ(gObj[index].Live, 0);
        EXPECT_FALSE(Spawner().IsSpotMonster(index));
    }
    EXPECT_TRUE(Logged("[ItemMonsterSpawner] [Opener] spot duration is expired, slot cleared"));

    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kBell));
    EXPECT_EQ(Spawner().Spots().size(), 1u) << "the freed spot is taken first";
}

TEST_F(SpawnerTest, ASpotMadeJustBeforeTheTickCountWrapsLastsItsMinutes)
{
    now_ = 0xFFFFFFFFull - 1000;
    platform::SetTickCountForTest(now_);
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kBell));
    Advance(2000); // past the wrap
    Spawner().ExpireSpots();
    EXPECT_EQ(Spawner().Spots()[0].OwnerName, "Opener");
    Advance(58000);
    Spawner().ExpireSpots();
    EXPECT_TRUE(Spawner().Spots()[0].OwnerName.empty());
}

TEST_F(SpawnerTest, AReloadOfTheMonstersLeavesTheNewcomersOutOfTheSpot)
{
    ASSERT_TRUE(Spawner().CreateSpot(kOpener, kHorn));
    // The reload frees every monster slot and fills them again from slot 0 with ordinary monsters.
    for (int i = 0; i < gConfigread.MonsterCount; ++i)
        if (gObj[i].Connected > PLAYER_EMPTY)
            gObjDel(i);
    gObjMonsterCursor = 0;
    std::vector<int> newcomers;
    for (int index = gObjAddMonster(0); index >= 0; index = gObjAddMonster(0))
    {
        ASSERT_EQ(gObjInitMonsterByClass(index, kBoar), 1);
        newcomers.push_back(index);
    }
    const int stranger = kFirstUser + 1;
    User(stranger, "Stranger", 0, 121, 131);
    for (int index : newcomers)
    {
        EXPECT_FALSE(Spawner().IsSpotMonster(index)) << index;
        EXPECT_FALSE(Spawner().CheckPrivateAttack(stranger, index)) << index;
    }
    Advance(2 * 60000);
    Spawner().ExpireSpots();
    for (int index : newcomers)
        EXPECT_EQ(gObj[index].Connected, PLAYER_PLAYING) << index;
}

TEST_F(SpawnerTest, AnItemOfAnUnknownMonsterRaisesNoHalfBuiltMonster)
{
    Items(Item(kHorn, 999, 2, 2, true, true, false));
    gObjMonsterCursor = 0;
    EXPECT_FALSE(Spawner().CreateSpot(kOpener, kHorn));
    for (int i = 0; i < gConfigread.MonsterCount; ++i)
        EXPECT_EQ(gObj[i].Connected, PLAYER_EMPTY) << i;
}
