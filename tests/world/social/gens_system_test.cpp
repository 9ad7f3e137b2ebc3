// The gens factions: the settings file, the battle-zone attack rule, contribution points and the kill list.
#include "support/temp_dir.h"
#include "tests/world/protocol/protocol_fixture.h"
#include "world/social/gens_system.h"

namespace
{
const char* kGensFile = R"(<GensSystem BlueVyrMode="yes" InitialContributePoint="7" AbusingPenaltyWarning="3"
    AbusingPenaltyLimit="5" AbusingResetTime="2" DamageReduction="70">
  <General CanSeeOppositeGensChat="false" CanJoinPartyWhileOppositeGens="True" GensAttackWarpDelay="4" />
  <RankingSettings>
    <Gens Class="1" ReqContributePoint="0" RankingPosition="1" RewardItemCat="14" RewardItemIndex="13" RewardItemCount="2" />
    <Gens Class="15" ReqContributePoint="0" RankingPosition="1" />
  </RankingSettings>
  <BattleZoneSettings>
    <MapList>
      <Map Number="7" Enable="1" FamilyAccessType="0">
        <Davozor ExpBonus="10" MLExpBonus="5" />
        <Vorova ExpBonus="20" MLExpBonus="8" />
      </Map>
      <Map Number="8" Enable="1" FamilyAccessType="1" />
      <Map Number="7" Enable="1" FamilyAccessType="2" />
      <Map Number="9" Enable="0" />
      <Map Number="117" Enable="1" />
    </MapList>
    <WarpList>
      <Warp Index="12" Enable="1" />
      <Warp Index="13" Enable="0" />
      <Warp Index="100" Enable="1" />
    </WarpList>
  </BattleZoneSettings>
</GensSystem>)";

class GensSystemTest : public ProtocolFixture
{
protected:
    static constexpr int K = kFirstUser;     // killer
    static constexpr int V = kFirstUser + 1; // victim
    static constexpr int Z = kMonsters - 1;  // a monster

    void SetUp() override
    {
        ProtocolFixture::SetUp();
        gConfigread.NonPK = 0;
        g_GensSystem.LoadData(dir_.Write("GensSystem.xml", kGensFile));
        for (int i : {K, V})
        {
            Connect(i);
            OBJECT_DATA& o = gObj[i];
            o.Connected = PLAYER_PLAYING;
            o.MapNumber = 7;
            o.Level = 100;
            std::strcpy(o.Name, i == K ? "Killer" : "Victim");
        }
        gObj[Z].Type = OBJ_MONSTER;
        gObj[Z].MapNumber = 7;
        Faction(K, 1, 100, 10);
        Faction(V, 2, 100, 10);
    }
    void TearDown() override
    {
        // the settings every other test starts with
        g_GensSystem.LoadData(dir_.Write("Empty.xml", R"(<GensSystem DamageReduction="100" />)"));
        ProtocolFixture::TearDown();
    }
    void Faction(int index, int influence, int points, int gensClass)
    {
        USER_DATA& u = *gObj[index].lpUserData;
        u.GensInfluence = influence;
        u.GensRegistered = influence != 0 ? 1 : 0;
        u.ContributePoint = points;
        u.GensClass = gensClass;
    }
    int Points(int index) const { return gObj[index].lpUserData->ContributePoint; }

    TempDir dir_;
};

TEST_F(GensSystemTest, SettingsFile)
{
    EXPECT_TRUE(g_GensSystem.BlueVyrMode);
    EXPECT_EQ(g_GensSystem.InitialContributePoint, 7);
    EXPECT_EQ(g_GensSystem.DamageReduction, 70);
    EXPECT_EQ(g_GensSystem.CanJoinPartyWhileOppositeGens, 1);
    EXPECT_EQ(g_GensSystem.CanSeeOppositeGensChat, 0);
    EXPECT_EQ(g_GensSystem.GensAttackWarpDelay, 4);
    EXPECT_TRUE(Logged("Wrong Gens Class in"));
    EXPECT_TRUE(Logged("Wrong Map Number in"));
    EXPECT_TRUE(Logged("BattleZone Map Number already exists"));
    EXPECT_TRUE(Logged("Wrong Warp Number in"));
    EXPECT_EQ(g_GensSystem.BattleZoneMaps.size(), 2u);
    EXPECT_EQ(g_GensSystem.BattleZoneMaps.at(7).FamilyAccessType, 0) << "the first entry of a map counts";
    EXPECT_FALSE(g_GensSystem.IsMapBattleZone(9)) << "disabled";
    EXPECT_TRUE(g_GensSystem.IsBattleZoneWarp(12));
    EXPECT_FALSE(g_GensSystem.IsBattleZoneWarp(13));
    EXPECT_EQ(g_GensSystem.RankingClasses[1].RewardItemCount, 2);
    gConfigread.NonPK = 1;
    EXPECT_FALSE(g_GensSystem.IsMapBattleZone(7)) << "a non-PK server has no battle zone";
    gConfigread.NonPK = 0;

    g_GensSystem.LoadData(dir_.File("missing.xml"));
    EXPECT_TRUE(Logged("[ GensRanking ] - Can't Load"));
    EXPECT_EQ(g_GensSystem.BattleZoneMaps.size(), 2u) << "the old settings stay";
    EXPECT_EQ(g_GensSystem.InitialContributePoint, 7);
}

TEST_F(GensSystemTest, BattleZoneAttackRule)
{
    struct Case
    {
        int attacker, target, attackerFaction, targetFaction;
        bool allowed;
    };
    const Case cases[] = {
        {K, V, 1, 2, true},  {K, V, 1, 1, false}, {K, V, 0, 0, false},
        {K, V, 0, 1, true},  {K, Z, 0, 0, true},  {K, Z, 1, 0, true},
    };
    for (const Case& c : cases)
    {
        Faction(K, c.attackerFaction, 0, 0);
        Faction(V, c.targetFaction, 0, 0);
        EXPECT_EQ(g_GensSystem.IsPkEnableInBattleZone(&gObj[c.attacker], &gObj[c.target]), c.allowed)
            << c.attackerFaction << " against " << c.targetFaction;
    }
    gObj[K].MapNumber = 0;
    EXPECT_TRUE(g_GensSystem.IsPkEnableInBattleZone(&gObj[K], &gObj[V])) << "off a battle zone";
}

TEST_F(GensSystemTest, NextThreshold)
{
    const std::pair<int, int> cases[] = {{0, 500}, {499, 1}, {500, 1000}, {9999, 1}, {10000, -2}};
    for (auto [points, next] : cases)
    {
        Faction(K, 1, points, 0);
        EXPECT_EQ(g_GensSystem.GetNextContributePoint(&gObj[K]), next) << points;
    }
    Faction(K, 0, 10, 0);
    EXPECT_EQ(g_GensSystem.GetNextContributePoint(&gObj[K]), -1);
    EXPECT_EQ(g_GensSystem.GetNextContributePoint(&gObj[Z]), -2);
}

TEST_F(GensSystemTest, KillPointsByLevelAndClass)
{
    struct Case
    {
        int killerLevel, victimLevel, killerClass, victimClass;
        int killerAfter, victimAfter;
    };
    const Case cases[] = {
        {100, 100, 10, 10, 105, 97}, {110, 100, 10, 10, 105, 97}, {130, 100, 10, 10, 103, 97},
        {150, 100, 10, 10, 102, 99}, {151, 100, 10, 10, 101, 99}, {100, 130, 10, 10, 106, 97},
        {100, 151, 10, 10, 107, 97}, {100, 100, 11, 10, 100, 100}, {100, 100, 7, 5, 109, 97},
        {100, 100, 8, 5, 110, 97},   {100, 100, 12, 9, 108, 97},
    };
    for (const Case& c : cases)
    {
        Faction(K, 1, 100, c.killerClass);
        Faction(V, 2, 100, c.victimClass);
        gObj[K].Level = static_cast<int16_t>(c.killerLevel);
        gObj[V].Level = static_cast<int16_t>(c.victimLevel);
        std::memset(gObj[K].lpUserData->KillListName, 0, sizeof(gObj[K].lpUserData->KillListName));
        g_GensSystem.AddContributePoint(&gObj[K], &gObj[V]);
        EXPECT_EQ(Points(K), c.killerAfter) << c.killerLevel << "/" << c.victimLevel << " class " << c.killerClass;
        EXPECT_EQ(Points(V), c.victimAfter) << c.killerLevel << "/" << c.victimLevel << " class " << c.killerClass;
    }
}

TEST_F(GensSystemTest, KillsThatEarnNothing)
{
    Faction(V, 2, 0, 10);
    g_GensSystem.AddContributePoint(&gObj[K], &gObj[V]);
    EXPECT_EQ(Points(K), 100) << "a victim without points";

    Faction(V, 2, 2, 10);
    g_GensSystem.AddContributePoint(&gObj[K], &gObj[V]);
    EXPECT_EQ(Points(V), 0) << "never below 0";

    Faction(V, 1, 100, 10);
    g_GensSystem.AddContributePoint(&gObj[K], &gObj[V]);
    EXPECT_TRUE(Logged("[GensSystem] - Error NONE_INFLUENCE"));
}

TEST_F(GensSystemTest, RepeatedKillsWarnThenEarnNothing)
{
    const std::pair<int, int> kills[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}};
    for (auto [count, result] : kills)
        EXPECT_EQ(g_GensSystem.CheckKillList(&gObj[K], "Victim"), result) << "kill " << count;
    EXPECT_EQ(gObj[K].lpUserData->KillListCount[0], 6);
    EXPECT_EQ(SentTo(K, 0x0D).size(), 4u) << "two warnings, then two refusals";
}

TEST_F(GensSystemTest, EleventhVictimReplacesTheFirstSlot)
{
    for (int i = 0; i < 11; ++i)
        g_GensSystem.CheckKillList(&gObj[K], ("V" + std::to_string(i)).c_str());
    const USER_DATA& u = *gObj[K].lpUserData;
    EXPECT_STREQ(u.KillListName[9], "V9");
    EXPECT_STREQ(u.KillListName[0], "V10");
    EXPECT_EQ(u.KillListCount[0], 1);
    EXPECT_EQ(u.KillListNext, 1);
}

TEST_F(GensSystemTest, KillListEmptiesAfterTheResetTime)
{
    g_GensSystem.CheckKillList(&gObj[K], "Victim");
    gObj[K].lpUserData->KillListTime = GetTickCount64();
    Advance(2 * 60000 - 1);
    g_GensSystem.KillListTick(&gObj[K]);
    EXPECT_STREQ(gObj[K].lpUserData->KillListName[0], "Victim");
    Advance(1);
    g_GensSystem.KillListTick(&gObj[K]);
    EXPECT_STREQ(gObj[K].lpUserData->KillListName[0], "") << "two minutes passed";
    g_GensSystem.CheckKillList(&gObj[K], "Victim");
    g_GensSystem.KillListTick(&gObj[K]);
    EXPECT_STREQ(gObj[K].lpUserData->KillListName[0], "Victim");
}

TEST_F(GensSystemTest, ExperienceBonusAndMapAccess)
{
    EXPECT_FLOAT_EQ(g_GensSystem.GetBattleZoneExpBonus(&gObj[V]), 20.f);
    gObj[V].Level = 400;
    gObj[V].ChangeUp = 2;
    EXPECT_FLOAT_EQ(g_GensSystem.GetBattleZoneExpBonus(&gObj[V]), 8.f);
    EXPECT_TRUE(g_GensSystem.IsMapAccessible(&gObj[K], 8));
    EXPECT_FALSE(g_GensSystem.IsMapAccessible(&gObj[V], 8)) << "Davozor only";
    Faction(V, 0, 0, 0);
    EXPECT_FALSE(g_GensSystem.IsMapAccessible(&gObj[V], 7));
    EXPECT_FLOAT_EQ(g_GensSystem.GetBattleZoneExpBonus(&gObj[V]), 0.f);
}

TEST_F(GensSystemTest, InfluenceQueries)
{
    gObj[K].lpUserData->GensInfluence = 3;
    EXPECT_EQ(g_GensSystem.GetUserInfluence(&gObj[K]), 0);
    EXPECT_TRUE(Logged("[GensSystem] Error [Killer][Killer] GensInfluence [3]") || Logged("GensInfluence [3]"));
    g_GensSystem.SetGensInfluence(&gObj[K], -1);
    EXPECT_EQ(gObj[K].lpUserData->GensInfluence, 0);
    g_GensSystem.SetGensInfluence(&gObj[K], 4);
    EXPECT_EQ(gObj[K].lpUserData->GensInfluence, 0);
    g_GensSystem.SetGensInfluence(&gObj[K], 2);
    EXPECT_STREQ(g_GensSystem.GetGensInfluenceName(&gObj[K]), "Vorova");
    gObj[K].lpUserData->IsBot = 1;
    EXPECT_EQ(g_GensSystem.GetUserInfluence(&gObj[K]), 0) << "a bot has no faction";
}
} // namespace
