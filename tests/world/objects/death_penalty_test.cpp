// The death penalties by PK level, the player-kill status of a killer, murder points worked off by hunting,
// the self-defence rights and the recovery of a kill.
#include "death_fixture.h"

#include "world/events/siege/crywolf.h"
#include "world/objects/death_penalty.h"
#include "world/objects/map_attribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class DeathPenaltyTest : public DeathFixture
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kBob = kFirstUser + 1;
    static constexpr int kParty = 9;

    std::vector<std::vector<uint8_t>> PkLevelFrames(int index)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xF3))
            if (f.size() == 7 && f[3] == 0x08)
                out.push_back(f);
        return out;
    }
    std::vector<std::string> NoticeTexts(int index)
    {
        std::vector<std::string> out;
        for (const auto& f : FramesTo(index, 0xC1, 0x0D))
            out.emplace_back(reinterpret_cast<const char*>(f.data() + 13));
        return out;
    }
};
} // namespace

TEST(PkLevelOfCount, CountsAndLevels)
{
    struct Row
    {
        int count;
        uint8_t expected;
    };
    const Row rows[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {20, 6}, {-3, 1}, {-7, 1}, {-1, 2}, {-2, 2}};
    for (const Row& r : rows)
        EXPECT_EQ(gObjPkLevelOfCount(r.count, 2), r.expected) << r.count;
}

TEST_F(DeathPenaltyTest, APlayerKillMovesTheKillersCount)
{
    struct Row
    {
        const char* name;
        uint8_t killerLevel;
        int killerCount;
        uint8_t victimLevel;
        int victimCharacterLevel;
        int victimPartyLevel; // 0: no party
        uint8_t expectedLevel;
        int expectedCount;
    };
    const Row rows[] = {
        {"a commoner killing a commoner is warned", 3, 0, 3, 50, 0, 4, 1},
        {"a commoner killing a warned player is warned with count 1", 3, -1, 4, 50, 0, 4, 1},
        {"a warned player killing again becomes a murderer", 4, 1, 3, 50, 0, 5, 2},
        {"a murderer killing again", 5, 2, 3, 50, 0, 6, 3},
        {"a murderer killing a murderer changes nothing", 5, 2, 5, 50, 0, 5, 2},
        {"a hero killing a commoner is warned", 2, -2, 3, 50, 0, 4, 1},
        {"a hero killing a murderers' party member above level 20 counts down", 2, -2, 3, 50, 6, 1, -3},
        {"a hero at -3 stays at -3", 1, -3, 3, 50, 6, 1, -3},
        {"a hero killing such a member of level 20 changes nothing", 2, -2, 3, 20, 6, 2, -2},
        {"a hero killing a member of a party of level 5 changes nothing", 2, -2, 3, 50, 5, 2, -2},
        {"a commoner killing a murderers' party member counts down, keeping his level", 3, 0, 3, 50, 6, 3, -1},
        {"a commoner killing a member of a party of level 5 changes nothing", 3, 0, 3, 50, 5, 3, 0},
        {"a murderer killing a murderers' party member changes nothing", 5, 2, 3, 50, 6, 5, 2},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        gParty.ClearForTest();
        OBJECT_DATA& alice = Player(kAlice, "alice", 80);
        OBJECT_DATA& bob = Player(kBob, "bob", r.victimCharacterLevel);
        alice.PkLevel = r.killerLevel;
        alice.PkCount = r.killerCount;
        alice.PkTime = 7;
        bob.PkLevel = r.victimLevel;
        if (r.victimPartyLevel != 0)
        {
            gParty.SetMembersForTest(kParty, {kBob, -1, -1, -1, -1});
            gParty.SetPartyPkLevelForTest(kParty, r.victimPartyLevel);
            bob.PartyNumber = kParty;
        }
        gObjSetPkKiller(&alice, &bob, 0);
        EXPECT_EQ(alice.PkLevel, r.expectedLevel) << r.name;
        EXPECT_EQ(alice.PkCount, r.expectedCount) << r.name;
        const bool changed = r.expectedCount != r.killerCount || r.expectedLevel != r.killerLevel;
        const bool counted = changed || r.expectedCount == -3;
        EXPECT_EQ(PkLevelFrames(kAlice).size(), counted ? 1u : 0u) << r.name;
        if (counted)
        {
            EXPECT_EQ(PkLevelFrames(kAlice)[0],
                      (std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x08, 0x00, static_cast<uint8_t>(kAlice),
                                            r.expectedLevel}))
                << r.name;
        }
    }
    EXPECT_TRUE(Logged("[alice][alice] PK Info Set (Killed Player) Origin(PkLevel:3, PkCount:0) "
                       "Changed(PkLevel:4, PkCount:1)"));
}

TEST_F(DeathPenaltyTest, KillsThatAreNoMurder)
{
    struct Row
    {
        const char* name;
        std::function<void(OBJECT_DATA& alice, OBJECT_DATA& bob, int& damageType)> setUp;
    };
    const Row rows[] = {
        {"the victim attacked first", [](OBJECT_DATA& alice, OBJECT_DATA& bob, int&) { bob.SelfDefense[4] = alice.m_Index; }},
        {"a damage type of 4", [](OBJECT_DATA&, OBJECT_DATA&, int& type) { type = 4; }},
        {"PK levels may not rise", [](OBJECT_DATA&, OBJECT_DATA&, int&) { gConfigread.DisablePKLevelIncrease = true; }},
        {"a game master", [](OBJECT_DATA& alice, OBJECT_DATA&, int&) { alice.Authority = 16; }},
        {"on an illusion temple map", [](OBJECT_DATA&, OBJECT_DATA& bob, int&) { bob.MapNumber = 45; }},
        {"on the obelisk war server", [](OBJECT_DATA&, OBJECT_DATA&, int&) { gConfigread.ServerType = 2; }},
    };
    for (const Row& r : rows)
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", 80);
        OBJECT_DATA& bob = Player(kBob, "bob", 50);
        int damageType = 0;
        r.setUp(alice, bob, damageType);
        gObjSetPkKiller(&alice, &bob, damageType);
        EXPECT_EQ(alice.PkLevel, PK_LEVEL_COMMONER) << r.name;
        EXPECT_EQ(alice.PkCount, 0) << r.name;
        gConfigread.DisablePKLevelIncrease = false;
        gConfigread.ServerType = 0;
    }

    // A map without PK rises tells the killer so.
    ClearSent();
    gMapAttribute.m_Rows[0].PkLevelIncrease = 0;
    OBJECT_DATA& alice = Player(kAlice, "alice", 80);
    OBJECT_DATA& bob = Player(kBob, "bob", 50);
    gObjSetPkKiller(&alice, &bob, 0);
    EXPECT_EQ(alice.PkLevel, PK_LEVEL_COMMONER);
    EXPECT_EQ(NoticeTexts(kAlice), std::vector<std::string>{"NONE (412)"});
}

TEST_F(DeathPenaltyTest, HuntingWorksMurderPointsOff)
{
    struct Row
    {
        const char* name;
        uint8_t level;
        int count;
        int time;
        int monsterLevel;
        uint8_t expectedLevel;
        int expectedCount;
        int expectedTime;
        bool sent;
    };
    const Row rows[] = {
        // Monster level 30 / divisor 2 = 15 points, more than the 10 that move a hero one step.
        {"a hero steps toward commoner", 1, -3, 0, 30, 2, -2, 0, true},
        {"a small monster counts 1", 2, -2, 3, 1, 2, -2, 4, false},
        {"a commoner has nothing to work off", 3, 0, 0, 30, 3, 0, 0, false},
        {"count above 3: the murderer increase, the level stays", 6, 4, 0, 30, 6, 3, 0, false},
        {"count 3: the points of PK level 5 (20) are not reached", 6, 3, 0, 30, 6, 3, 15, false},
        {"count 3: past them the murderer becomes level 5", 6, 3, 10, 30, 5, 2, 0, true},
        {"count 2 becomes warned", 5, 2, 0, 30, 4, 1, 0, true},
        {"count 1: the points of PK level 4 (5) give a commoner", 4, 1, 0, 12, 3, 0, 0, true},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        OBJECT_DATA& alice = Player(kAlice, "alice", 80);
        alice.PkLevel = r.level;
        alice.PkCount = r.count;
        alice.PkTime = r.time;
        gObjPkPointsFromHunting(&alice, r.monsterLevel);
        EXPECT_EQ(alice.PkLevel, r.expectedLevel) << r.name;
        EXPECT_EQ(alice.PkCount, r.expectedCount) << r.name;
        EXPECT_EQ(alice.PkTime, r.expectedTime) << r.name;
        EXPECT_EQ(PkLevelFrames(kAlice).size(), r.sent ? 1u : 0u) << r.name;
    }

    // A divisor of 0 counts as 1; an offline shop and a monster credited with a kill work nothing off.
    gConfigread.PointDeductionDivisor = 0;
    OBJECT_DATA& alice = Player(kAlice, "alice", 80);
    alice.PkLevel = 6;
    alice.PkCount = 4;
    gObjPkPointsFromHunting(&alice, 8);
    EXPECT_EQ(alice.PkTime, 8);
    alice.OffTrade = 1;
    gObjPkPointsFromHunting(&alice, 8);
    EXPECT_EQ(alice.PkTime, 8);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    gObjPkPointsFromHunting(&wolf, 30);
    EXPECT_EQ(wolf.PkTime, 0);
    EXPECT_EQ(wolf.PkLevel, 0);
}

TEST_F(DeathPenaltyTest, ExperienceAndZenLostToAMonster)
{
    const uint32_t start = gObjLevelExperience(49);
    const uint32_t span = gObjLevelExperience(50) - start; // 82420
    struct Row
    {
        const char* name;
        int level;
        int map;
        int partyLevel;
        uint32_t experience; // above the start of the level
        uint32_t expectedLoss;
        int32_t expectedMoney;
        int32_t expectedWarehouse;
    };
    const Row rows[] = {
        {"a commoner loses 20 per mille of the level and 5 % of his zen", 50, 0, 0, 40000, span * 20 / 1000, 9500,
         1900},
        {"never below the start of the level", 50, 0, 0, 100, 100, 9500, 1900},
        {"a member of a murderers' party loses by the party's level, zen by his own", 50, 0, 6, 40000, span / 10,
         9500, 1900},
        {"level 10 loses nothing", 10, 0, 0, 0, 0, 10000, 2000},
        {"devil square", 50, 9, 0, 40000, 0, 10000, 2000},
        {"blood castle", 50, 11, 0, 40000, 0, 10000, 2000},
        {"chaos castle", 50, 18, 0, 40000, 0, 10000, 2000},
    };
    for (const Row& r : rows)
    {
        gParty.ClearForTest();
        OBJECT_DATA& bob = Player(kBob, "bob", r.level);
        bob.MapNumber = static_cast<uint16_t>(r.map);
        bob.Experience += r.experience;
        bob.Money = 10000;
        bob.WarehouseMoney = 2000;
        if (r.partyLevel != 0)
        {
            gParty.SetMembersForTest(kParty, {kBob, -1, -1, -1, -1});
            gParty.SetPartyPkLevelForTest(kParty, r.partyLevel);
            bob.PartyNumber = kParty;
        }
        const uint32_t before = bob.Experience;
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        wolf.MapNumber = bob.MapNumber;
        gObjUserDie(&bob, &wolf);
        EXPECT_EQ(before - bob.Experience, r.expectedLoss) << r.name;
        EXPECT_EQ(bob.Money, r.expectedMoney) << r.name;
        EXPECT_EQ(bob.WarehouseMoney, r.expectedWarehouse) << r.name;
    }
    EXPECT_TRUE(Logged("[bob][bob] Death reduces Experience"));
    EXPECT_TRUE(Logged("[bob][bob] Death reduces money 10000 - 500"));
    EXPECT_TRUE(Logged("[bob][bob] Death reduces money in Warehouse 2000 - 100"));
    EXPECT_TRUE(Logged("[DevilSquare] Dead In DevilSquare [bob][bob][Wolf]"));
}

TEST_F(DeathPenaltyTest, NothingIsLostToAPlayerNorOnCrywolfsLostMap)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 80);
    OBJECT_DATA& bob = Player(kBob, "bob", 50);
    bob.Experience += 40000;
    bob.Money = 10000;
    const uint32_t before = bob.Experience;
    gObjUserDie(&bob, &alice);
    EXPECT_EQ(bob.Experience, before);
    EXPECT_EQ(bob.Money, 10000);
    EXPECT_TRUE(Logged("[alice][alice] (PkLevel = 3) Killed [bob][bob] (PkLevel = 3) Pos:(0,100,100)"));

    // Map 34 in crywolf state 4 on the castle-siege world: no experience lost, the zen still is.
    gConfigread.ServerType = 1;
    g_Crywolf.EventState = 4;
    bob.MapNumber = 34;
    gObjUserDie(&bob, &Wolf(0, 10, 100));
    EXPECT_EQ(bob.Experience, before);
    EXPECT_EQ(bob.Money, 9500);
    g_Crywolf.EventState = 0;
}

TEST_F(DeathPenaltyTest, KillRecovery)
{
    struct Row
    {
        const char* name;
        int lifeOnKill;
        int manaOnKill;
        uint16_t flatLife;
        float shieldFactor;
        int killedLevel;
        double life;
        double mana;
        int shield;
        bool manaSent;
    };
    const Row rows[] = {
        {"the killed level", 0, 0, 0, 0, 30, 130, 40, 10, false},
        {"a life divisor of 8", 8, 0, 0, 0, 30, 155, 40, 10, false},
        {"a mana divisor of 4", 0, 4, 0, 0, 30, 130, 65, 10, true},
        {"flat life", 0, 0, 20, 0, 30, 150, 40, 10, false},
        {"a shield factor of 10", 0, 0, 0, 10, 30, 130, 40, 15, false},
        {"capped at the maximum", 2, 0, 0, 0, 30, 200, 40, 10, false},
        {"above level 255 nothing", 8, 4, 20, 10, 256, 100, 40, 10, false},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        OBJECT_DATA& alice = Player(kAlice, "alice", 80);
        alice.Life = 100;
        alice.Mana = 40;
        alice.MaxShield = 50;
        alice.Shield = 10;
        alice.LifeOnKill = r.lifeOnKill;
        alice.ManaOnKill = r.manaOnKill;
        alice.LifeOnKillAdd = r.flatLife;
        alice.ShieldOnKillFactor = r.shieldFactor;
        OBJECT_DATA& wolf = Wolf(0, r.killedLevel, 100);
        gObjKillRecovery(&alice, &wolf);
        EXPECT_DOUBLE_EQ(alice.Life, r.life) << r.name;
        EXPECT_DOUBLE_EQ(alice.Mana, r.mana) << r.name;
        EXPECT_EQ(alice.Shield, r.shield) << r.name;
        const bool recovered = r.killedLevel <= 255;
        ASSERT_EQ(FramesTo(kAlice, 0xC1, 0x26).size(), recovered ? 1u : 0u) << r.name;
        EXPECT_EQ(FramesTo(kAlice, 0xC1, 0x27).size(), r.manaSent ? 1u : 0u) << r.name;
        if (recovered)
        {
            const auto refill = FramesTo(kAlice, 0xC1, 0x26)[0];
            EXPECT_EQ(refill[3], 0xFF) << r.name;
            EXPECT_EQ(refill[4] << 8 | refill[5], static_cast<int>(r.life)) << r.name;
        }
    }
}

TEST_F(DeathPenaltyTest, SelfDefenceRights)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 80);
    OBJECT_DATA& bob = Player(kBob, "bob", 50);

    gObjAddSelfDefenseTarget(&alice, kBob);
    EXPECT_EQ(alice.SelfDefense[4], kBob) << "the last free entry";
    EXPECT_EQ(alice.SelfDefenseTime[4], Now() + SELF_DEFENSE_MS);
    EXPECT_EQ(alice.LastFightTick, Now());
    EXPECT_TRUE(gObjHasSelfDefenseEntry(&alice, kBob));
    EXPECT_FALSE(gObjHasSelfDefenseEntry(&alice, -1));
    EXPECT_EQ(NoticeTexts(kAlice), std::vector<std::string>{"NONE (27)"});
    EXPECT_EQ(NoticeTexts(kBob), std::vector<std::string>{"NONE (27)"});
    EXPECT_TRUE(Logged("[alice][alice] Set SelfDefence [bob][bob]"));

    // Another hit refreshes the expiry; the victim fighting back records nothing.
    Advance(30000);
    gObjAddSelfDefenseTarget(&alice, kBob);
    EXPECT_EQ(alice.SelfDefenseTime[4], Now() + SELF_DEFENSE_MS);
    EXPECT_EQ(alice.SelfDefense[3], -1);
    gObjAddSelfDefenseTarget(&bob, kAlice);
    EXPECT_EQ(bob.SelfDefense[4], -1);

    // 60 s after the last hit the right ends, with a notice to both.
    ClearSent();
    Advance(SELF_DEFENSE_MS);
    gObjExpireSelfDefense(&alice);
    EXPECT_EQ(alice.SelfDefense[4], kBob) << "not yet: the expiry is not before now";
    Advance(1);
    gObjExpireSelfDefense(&alice);
    EXPECT_EQ(alice.SelfDefense[4], -1);
    EXPECT_EQ(NoticeTexts(kAlice), std::vector<std::string>{"NONE (28)"});
    EXPECT_EQ(NoticeTexts(kBob), std::vector<std::string>{"NONE (28)"});
    EXPECT_TRUE(Logged("[alice][alice] ReSet SelfDefence [bob][bob]"));

    // A murderer victim gives no right; five rights are all there are.
    OBJECT_DATA& murderer = Player(kFirstUser + 2, "carol", 50);
    murderer.PkLevel = 5;
    gObjAddSelfDefenseTarget(&alice, murderer.m_Index);
    EXPECT_FALSE(gObjHasSelfDefenseEntry(&alice, murderer.m_Index));
    for (int& entry : alice.SelfDefense)
        entry = 0;
    gObjAddSelfDefenseTarget(&alice, kBob);
    EXPECT_TRUE(Logged("Self-defense count exceeds"));
    EXPECT_FALSE(gObjHasSelfDefenseEntry(&alice, kBob));
}

TEST_F(DeathPenaltyTest, SelfDefenceExpiresAcrossTheTickWrap)
{
    platform::SetTickCountForTest(0xFFFFFFFFull - 1000);
    OBJECT_DATA& alice = Player(kAlice, "alice", 80);
    Player(kBob, "bob", 50);
    gObjAddSelfDefenseTarget(&alice, kBob); // its expiry wraps past the 32-bit end
    platform::SetTickCountForTest(0xFFFFFFFFull - 500);
    gObjExpireSelfDefense(&alice);
    EXPECT_EQ(alice.SelfDefense[4], kBob) << "half a second after the hit";
    platform::SetTickCountForTest(0x100000000ull + 5000); // the 32-bit count wrapped to 5000
    gObjExpireSelfDefense(&alice);
    EXPECT_EQ(alice.SelfDefense[4], kBob) << "6 s after the hit";
    platform::SetTickCountForTest(0x100000000ull + 59000 + 1);
    gObjExpireSelfDefense(&alice);
    EXPECT_EQ(alice.SelfDefense[4], -1);
    platform::SetTickCountForTest(now_);
}
