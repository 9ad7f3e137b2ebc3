// Experience of kills and the level-up: the formulas from worked cases, one level per call with the excess
// dropped, the level cap, the points of a level, the spending of points, party sharing and the monster's zen.
#include "death_fixture.h"

#include "world/data/experience.h"
#include "world/objects/map_attribute.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace
{
class ExperienceTest : public DeathFixture
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kBob = kFirstUser + 1;

    // The kill message C3 0C 9C: monster index (high first), 0, experience high and low halves, damage.
    static std::vector<uint8_t> KillExp(int monster, uint32_t experience, int damage)
    {
        return {0xC3,
                0x0C,
                0x9C,
                static_cast<uint8_t>(monster >> 8),
                static_cast<uint8_t>(monster & 0xFF),
                0,
                static_cast<uint8_t>((experience >> 16) & 0xFF),
                static_cast<uint8_t>(experience >> 24),
                static_cast<uint8_t>(experience & 0xFF),
                static_cast<uint8_t>((experience >> 8) & 0xFF),
                static_cast<uint8_t>(damage >> 8),
                static_cast<uint8_t>(damage & 0xFF)};
    }
    std::vector<std::vector<uint8_t>> KillMessagesTo(int index) { return FramesTo(index, 0xC3, 0x9C); }
    // Alice (60) and Bob (40), a party of two plain members of level 10, share the kill of a wolf of that
    // experience level; what each of them gained.
    std::pair<uint32_t, uint32_t> PartyShares(int expLevel)
    {
        gParty.SetMembersForTest(7, {kAlice, kBob, -1, -1, -1});
        OBJECT_DATA& alice = Player(kAlice, "alice", 10);
        OBJECT_DATA& bob = Player(kBob, "bob", 10, 0, 101, 100);
        alice.PartyNumber = bob.PartyNumber = 7;
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        gObjMonsterExpLevel(wolf) = expLevel;
        Hit(wolf, 0, kAlice, 60);
        Hit(wolf, 1, kBob, 40);
        const uint32_t aliceBefore = alice.Experience;
        const uint32_t bobBefore = bob.Experience;
        gObjShareLevelExperience(&wolf, &alice, 40);
        return {alice.Experience - aliceBefore, bob.Experience - bobBefore};
    }
};
} // namespace

TEST(KillExperienceFormula, WorkedCases)
{
    struct Row
    {
        int monster;
        int player;
        int base;
        int boosted;
    };
    const Row rows[] = {
        {10, 10, 116, 145},  // 10 * 35 / 3; boost + (116 / 2) / 2
        {10, 20, 116, 145},  // monster level + 10 equal to the player's: no reduction
        {10, 21, 110, 137},  // 116 * 20 / 21
        {10, 50, 46, 57},    // 116 * 20 / 50
        {64, 64, 1898, 2372}, // below 65: no high-level addition
        {65, 65, 1966, 2457}, // 1950 + (65 - 64) * (65 / 4)
        {70, 70, 2318, 2897}, // 2216 + 6 * 17
        {1, 88, 1, 1},       // 8 * 11 / 88 = 1 stays 1
        {0, 10, 0, 0},
    };
    for (const Row& r : rows)
    {
        const int base = gObjKillExperienceBase(r.monster, r.player);
        EXPECT_EQ(base, r.base) << r.monster << " vs " << r.player;
        EXPECT_EQ(gObjKillExperienceBoost(base), r.boosted) << r.monster << " vs " << r.player;
    }
    EXPECT_EQ(gObjKillExperienceBoost(-5), 0);
}

TEST(KillExperienceFormula, SetPartiesAreTheFourClassTriples)
{
    auto mask = [](std::initializer_list<int> classes) {
        uint32_t m = 0;
        for (int c : classes)
            m |= 1u << c;
        return m;
    };
    struct Row
    {
        uint32_t classes;
        bool set;
    };
    const Row rows[] = {
        {mask({0, 1, 2}), true},  {mask({3, 4, 5}), true},     {mask({4, 5, 6}), true},
        {mask({0, 2, 7}), true},  {mask({0, 1, 2, 3}), true},  {mask({0, 1}), false},
        {mask({1, 2, 3}), false}, {mask({2, 5, 7}), false},    {0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gObjIsSetParty(r.classes), r.set) << r.classes;
}

TEST_F(ExperienceTest, PartyRatesAsTheSettingsPickThem)
{
    struct Row
    {
        int count;
        bool set;
        int rate;
    };
    const Row rows[] = {{1, false, 100}, {2, false, 120}, {3, false, 230}, {4, false, 270},
                        {5, false, 300}, {2, true, 120},  {4, true, 270},  {5, true, 220}};
    for (const Row& r : rows)
        EXPECT_EQ(gObjPartyExpRate(r.count, r.set), r.rate) << r.count << (r.set ? " set" : " plain");
    EXPECT_DOUBLE_EQ(gObjLevelExpPartyFactor(3, true), 1.7);
    EXPECT_DOUBLE_EQ(gObjLevelExpPartyFactor(2, true), 1.0);
    EXPECT_DOUBLE_EQ(gObjLevelExpPartyFactor(5, false), 2.2);
}

TEST_F(ExperienceTest, SoloKillSharesByDamageAndSetsTheZen)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 10);
    OBJECT_DATA& bob = Player(kBob, "bob", 10);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    Hit(wolf, 0, kAlice, 50);
    Hit(wolf, 1, kBob, 50);

    gObjSoloExperience(&wolf, &alice, 30, 0);

    // 145 * 50 / 100 = 72 each; the killing damage goes only to the killer.
    EXPECT_EQ(alice.Experience, gObjLevelExperience(9) + 72);
    EXPECT_EQ(bob.Experience, gObjLevelExperience(9) + 72);
    ASSERT_EQ(KillMessagesTo(kAlice).size(), 1u);
    EXPECT_EQ(KillMessagesTo(kAlice)[0], KillExp(0, 72, 30));
    EXPECT_EQ(KillMessagesTo(kBob)[0], KillExp(0, 72, 0));
    EXPECT_EQ(wolf.Money, 72);
    EXPECT_TRUE(Logged("[Single] Experience : Map["));
}

TEST_F(ExperienceTest, RulesOfOneAttackersExperience)
{
    struct Row
    {
        const char* name;
        int playerLevel;
        int map;
        uint32_t expected;
    };
    const Row rows[] = {
        {"ten levels above the monster: reduced", 50, 0, 57},
        {"blood castle halves it", 10, 11, 72 * 50 / 100},
        {"chaos castle keeps it at a factor of 1", 10, 18, 72},
    };
    for (const Row& r : rows)
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", r.playerLevel);
        alice.MapNumber = static_cast<uint16_t>(r.map);
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        wolf.MapNumber = static_cast<uint16_t>(r.map);
        bool message = true;
        int zen = 0;
        const uint32_t before = alice.Experience;
        EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, r.playerLevel == 50 ? 100 : 50, 100, message, zen), r.expected)
            << r.name;
        EXPECT_EQ(alice.Experience - before, r.expected) << r.name;
        EXPECT_EQ(static_cast<uint32_t>(zen), r.expected) << r.name;
        EXPECT_TRUE(message) << r.name;
    }
}

TEST_F(ExperienceTest, RatesMultiplyTheShare)
{
    g_VipSystem.LevelType = 1;
    gExpManager.VipSilver = 1.0f;
    gMapAttribute.m_Rows[0].ExpBonus = 0.5f;
    OBJECT_DATA& alice = Player(kAlice, "alice", 10);
    alice.lpUserData->VipType = 2;
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    bool message = true;
    int zen = 0;
    // 72 before the rates; 1 + 1 (silver) + 0.5 (map) = 2.5; the zen stays the share before the rates.
    EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 100, message, zen), 180u);
    EXPECT_EQ(zen, 72);

    g_VipSystem.LevelType = 0; // VIP levels off: no VIP rate
    EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 100, message, zen), 108u);

    gMapAttribute.m_Rows[0].ExpBonus = 0;
    g_CrywolfSync.Occupation = 1;
    g_CrywolfSync.Penalty = 1;
    g_CrywolfSync.ExpPenaltyRate = 50;
    EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 100, message, zen), 36u) << "the crywolf penalty";

    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 100, message, zen), 0u) << "no experience on the battlefield";
}

TEST_F(ExperienceTest, BadSharesGiveNothing)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 10);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    OBJECT_DATA& other = Wolf(1, 10, 100);
    bool message = true;
    int zen = 0;
    const uint32_t before = alice.Experience;
    EXPECT_EQ(gObjMonsterExpSingle(&alice, &wolf, 50, 0, message, zen), 0u) << "a monster without life";
    EXPECT_EQ(gObjMonsterExpSingle(&other, &wolf, 50, 100, message, zen), 0u);
    EXPECT_TRUE(Logged("[ERROR] lpObj->Type != OBJ_USER (user)(10723)"));
    EXPECT_EQ(alice.Experience, before);
}

TEST_F(ExperienceTest, OneLevelPerGainAndTheExcessIsDropped)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 1);
    OBJECT_DATA& wolf = Wolf(0, 30, 100);
    Hit(wolf, 0, kAlice, 100);

    // 687 experience would pass both E(1) = 100 and E(2) = 440.
    gObjSoloExperience(&wolf, &alice, 100, 0);

    EXPECT_EQ(alice.Level, 2);
    EXPECT_EQ(alice.Experience, 100u) << "the threshold, the rest dropped";
    EXPECT_EQ(alice.NextExp, 440u);
    EXPECT_EQ(alice.LevelUpPoint, 5);
    EXPECT_EQ(alice.Life, alice.MaxLife + alice.AddLife);
    EXPECT_TRUE(Logged("Level Up [alice][alice][2]"));
    EXPECT_TRUE(KillMessagesTo(kAlice).empty()) << "the level-up message answers the gain";
    const auto levelUp = FramesTo(kAlice, 0xC1, 0xF3);
    auto isLevelUp = [](const std::vector<uint8_t>& f) { return f.size() == 32 && f[1] == 0x20 && f[3] == 0x05; };
    ASSERT_EQ(std::count_if(levelUp.begin(), levelUp.end(), isLevelUp), 1);
    const auto& frame = *std::find_if(levelUp.begin(), levelUp.end(), isLevelUp);
    EXPECT_EQ(frame[4], 2) << "new level, low byte first";
    EXPECT_EQ(frame[6], 5) << "level-up points";

    // The next kill goes on from the threshold.
    wolf.Life = wolf.MaxLife;
    gObjSoloExperience(&wolf, &alice, 100, 0);
    EXPECT_EQ(alice.Level, 3);
    EXPECT_EQ(alice.Experience, 440u);
}

TEST_F(ExperienceTest, LevelCapAndWrapAround)
{
    OBJECT_DATA& capped = Player(kAlice, "alice", 400);
    capped.ChangeUp = 1;
    capped.Experience = gObjLevelExperience(399) + 5000;
    EXPECT_EQ(gObjCheckLevelUp(&capped, 5000, 14, EXP_KIND_SINGLE), 0);
    EXPECT_EQ(capped.Experience, gObjLevelExperience(399));
    EXPECT_EQ(capped.Level, 400);
    const auto notices = FramesTo(kAlice, 0xC1, 0x0D);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(notices[0].data() + 13), "NONE (45)");

    // A stored experience close to the 32-bit end does not wrap around to a small value.
    OBJECT_DATA& bob = Player(kBob, "bob", 10);
    bob.Experience = std::numeric_limits<uint32_t>::max() - 10;
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    bool message = true;
    int zen = 0;
    gObjMonsterExpSingle(&bob, &wolf, 50, 100, message, zen);
    EXPECT_EQ(bob.Level, 11);
    EXPECT_EQ(bob.Experience, gObjLevelExperience(10));
}

TEST_F(ExperienceTest, AMastersKillExperienceGoesToTheMasterExperience)
{
    OBJECT_DATA& master = Player(kAlice, "alice", 400);
    master.ChangeUp = 2;
    master.Experience = gObjLevelExperience(399);
    master.mlExperience = 1000;
    master.mlNextExp = 1000000; // far from the next master level: the kill only adds
    OBJECT_DATA& wolf = Wolf(0, 120, 100);
    bool message = true;
    int zen = 0;
    const uint32_t x = gObjMonsterExpSingle(&master, &wolf, 100, 100, message, zen);
    EXPECT_GT(x, 0u);
    EXPECT_EQ(master.mlExperience, 1000 + static_cast<int64_t>(x));
    EXPECT_EQ(master.Experience, gObjLevelExperience(399));
}

TEST_F(ExperienceTest, PointsOfALevel)
{
    struct Row
    {
        const char* name;
        int characterClass;
        uint8_t vip;
        int resets;
        int block;
        uint8_t plusStat;
        int points;
    };
    const Row rows[] = {
        {"dark wizard", 0, 0, 0, -1, 0, 5},
        {"magic gladiator", 3, 0, 0, -1, 0, 7},
        {"dark lord", 4, 0, 0, -1, 0, 7},
        {"rage fighter", 6, 0, 0, -1, 0, 7},
        {"grow lancer", 7, 0, 0, -1, 0, 7},
        {"VIP knight", 1, 1, 0, -1, 0, 6},
        {"VIP gladiator", 3, 2, 0, -1, 0, 8},
        {"resets below the block", 0, 0, 1, 2, 0, 5},
        {"resets at the block", 0, 0, 2, 2, 0, 0},
        {"a block of 0 gives nothing", 0, 0, 0, 0, 0, 0},
        {"plus-stat quest done", 0, 0, 0, -1, 1, 6},
    };
    for (const Row& r : rows)
    {
        OBJECT_DATA& o = Player(kAlice, "alice", 20, r.characterClass);
        o.lpUserData->VipType = r.vip;
        o.lpUserData->Resets = r.resets;
        o.PlusStatQuestClear = r.plusStat;
        g_ResetSystem.BlockLevelUpPoint = r.block;
        o.Experience = o.NextExp;
        EXPECT_EQ(gObjCheckLevelUp(&o, 10, 14, EXP_KIND_SINGLE), 0) << r.name;
        EXPECT_EQ(o.Level, 21) << r.name;
        EXPECT_EQ(o.LevelUpPoint, r.points) << r.name;
    }
    EXPECT_TRUE(Logged("[alice][alice] LevelUp PlusStatQuest Clear AddStat 6"));
}

TEST_F(ExperienceTest, SpendingPoints)
{
    struct Row
    {
        int stat;
        uint16_t OBJECT_DATA::*field;
    };
    const Row rows[] = {{0, &OBJECT_DATA::Strength}, {1, &OBJECT_DATA::Dexterity}, {2, &OBJECT_DATA::Vitality},
                        {3, &OBJECT_DATA::Energy},   {4, &OBJECT_DATA::Leadership}};
    for (const Row& r : rows)
    {
        OBJECT_DATA& o = Player(kAlice, "alice", 20);
        o.LevelUpPoint = 2;
        o.*r.field = 100;
        o.VitalityToLife = 2.0f;
        o.EnergyToMana = 3.0f;
        EXPECT_EQ(gObjSpendLevelUpPoint(r.stat, &o), 1) << r.stat;
        EXPECT_EQ(o.*r.field, 101) << r.stat;
        EXPECT_EQ(o.LevelUpPoint, 1) << r.stat;
        EXPECT_EQ(o.MaxLife, r.stat == 2 ? 202 : 200) << r.stat;
        EXPECT_EQ(o.MaxMana, r.stat == 3 ? 103 : 100) << r.stat;
    }

    OBJECT_DATA& o = Player(kAlice, "alice", 20);
    o.LevelUpPoint = 1;
    o.Strength = 32767;
    EXPECT_EQ(gObjSpendLevelUpPoint(0, &o), 0) << "at the stat maximum";
    EXPECT_EQ(o.LevelUpPoint, 1);
    EXPECT_EQ(gObjSpendLevelUpPoint(7, &o), 0) << "a stat the client made up";
    EXPECT_TRUE(Logged("[alice][alice] LevelUp point to an unknown stat (7) refused"));
    o.LevelUpPoint = 0;
    EXPECT_EQ(gObjSpendLevelUpPoint(1, &o), 0) << "no point left";
    EXPECT_EQ(gObjSpendLevelUpPoint(1, &Wolf(0, 10, 100)), 0);
    EXPECT_TRUE(Logged("error-L1: LevelUp point value error"));
}

TEST_F(ExperienceTest, PartySharesAmongMembersNearTheMonster)
{
    struct Row
    {
        const char* name;
        int aliceLevel;
        int bobLevel;
        int bobX;
        int bobMap;
        uint32_t aliceGain;
        uint32_t bobGain;
        int zen;
    };
    const Row rows[] = {
        // e = 40 * 65 / 3 = 866, boosted 1082; two members at 120 %: 50 * 1082 * 120 / 100 / 100 = 649 each.
        {"two members share", 50, 50, 100, 0, 649, 649, 1082},
        // Bob 10 cells away neither counts nor gains; Alice alone: rate 100, the sum as the level.
        {"a member 10 cells away", 50, 50, 110, 0, 1082, 0, 1082},
        {"a member 9 cells away shares", 50, 50, 109, 0, 649, 649, 1082},
        {"a member on another map", 50, 50, 100, 1, 1082, 0, 1082},
        // Top 300: Bob 250 below adds 200 to the sum (550); average 275 reduces e to 157, boosted 196.
        {"a low member adds to the sum", 300, 50, 100, 0, 128, 21, 196},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        gParty.SetMembersForTest(7, {kAlice, kBob, -1, -1, -1});
        OBJECT_DATA& alice = Player(kAlice, "alice", r.aliceLevel, 0);
        OBJECT_DATA& bob = Player(kBob, "bob", r.bobLevel, 1, r.bobX, 100);
        bob.MapNumber = static_cast<uint16_t>(r.bobMap);
        alice.PartyNumber = bob.PartyNumber = 7;
        OBJECT_DATA& wolf = Wolf(0, 40, 100, 100, 100);
        const uint32_t aliceBefore = alice.Experience;
        const uint32_t bobBefore = bob.Experience;

        gObjPartyExperience(&alice, &wolf, 25, 0);

        EXPECT_EQ(alice.Experience - aliceBefore, r.aliceGain) << r.name;
        EXPECT_EQ(bob.Experience - bobBefore, r.bobGain) << r.name;
        EXPECT_EQ(wolf.Money, r.zen) << r.name;
        ASSERT_EQ(KillMessagesTo(kAlice).size(), 1u) << r.name;
        EXPECT_EQ(KillMessagesTo(kAlice)[0], KillExp(0, r.aliceGain, 25)) << r.name;
        EXPECT_EQ(KillMessagesTo(kBob).size(), r.bobGain != 0 ? 1u : 0u) << r.name;
    }
}

TEST_F(ExperienceTest, PartyShareIsCappedAtTheNextLevel)
{
    gParty.SetMembersForTest(7, {kAlice, kBob, -1, -1, -1});
    OBJECT_DATA& alice = Player(kAlice, "alice", 1);
    OBJECT_DATA& bob = Player(kBob, "bob", 1, 1);
    alice.PartyNumber = bob.PartyNumber = 7;
    OBJECT_DATA& wolf = Wolf(0, 100, 1000, 100, 100);
    gObjPartyExperience(&alice, &wolf, 25, 0);
    // Each share of 3799 is cut to the 100 that ends level 1.
    EXPECT_EQ(LoggedCount("Experience: 0 + 100  MonsterClass : 14"), 2);
    EXPECT_EQ(alice.Level, 2);
    EXPECT_EQ(bob.Level, 2);
}

TEST_F(ExperienceTest, PartyNumberOutsideTheTableGivesNothing)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 10);
    alice.PartyNumber = 99;
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    const uint32_t before = alice.Experience;
    gObjPartyExperience(&alice, &wolf, 25, 0);
    EXPECT_TRUE(Logged("error : user 11080"));
    EXPECT_EQ(alice.Experience, before);
}

TEST_F(ExperienceTest, ZenBonusOfTheKillersRingsAndPet)
{
    struct Row
    {
        const char* name;
        int position;
        int code;
        uint8_t period;
        float durability;
        int zen;
    };
    const Row rows[] = {
        {"no bonus item", 10, -1, 0, 0, 72},
        {"ring 6733", 10, 6733, 0, 0, 108},
        {"ring 6822 in the second ring slot", 11, 6822, 0, 0, 108},
        {"an expired ring", 10, 6733, 3, 0, 72},
        {"the zen pet with durability", 8, 6762, 0, 1, 108},
        {"the zen pet worn out", 8, 6762, 0, 0, 72},
    };
    for (const Row& r : rows)
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", 10);
        for (int p = 0; p < 12; ++p)
            alice.pInventory[p].m_Code = -1;
        alice.pInventory[r.position].m_Code = static_cast<int16_t>(r.code);
        alice.pInventory[r.position].m_Period = r.period;
        alice.pInventory[r.position].m_Durability = r.durability;
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        Hit(wolf, 0, kAlice, 50);
        gObjSoloExperience(&wolf, &alice, 30, 0);
        EXPECT_EQ(wolf.Money, r.zen) << r.name;
        alice.pInventory[r.position].m_Code = -1;
    }
}

// The formula file as the formula data lays it out: the first formula at 0 or 1, the damage's at 3 for an attacker
// alone and at 4 for a party; position 2 is read by nothing.
TEST_F(ExperienceTest, MonsterExpLevelExperienceFromTheFormulas)
{
    LoadExpFormulas({"%d*10", "%d*20", "%d*%d/%d*100", "%d*%d/%d", "%d*%d/%d*2"});
    struct Row
    {
        const char* name;
        int expLevel;
        int damage;
        uint32_t gain;
    };
    const Row rows[] = {
        {"below the level: the first formula with the experience level", 5, 60, 5 * 10 * 60 / 100},
        {"at or above: the second formula with the level", 20, 60, 10 * 20 * 60 / 100},
        {"damage above the maximum life counts as the maximum", 5, 150, 50},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        OBJECT_DATA& alice = Player(kAlice, "alice", 10);
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        gObjMonsterExpLevel(wolf) = r.expLevel;
        Hit(wolf, 0, kAlice, r.damage);
        const uint32_t before = alice.Experience;
        gObjShareLevelExperience(&wolf, &alice, 40);
        EXPECT_EQ(alice.Experience - before, r.gain) << r.name;
        ASSERT_EQ(KillMessagesTo(kAlice).size(), 1u) << r.name;
        EXPECT_EQ(KillMessagesTo(kAlice)[0], KillExp(0, r.gain, 40)) << r.name;
    }

    // A party of two plain members: 50 by the level, 100 from the party's formula on its damage, times 1.3,
    // shared by level.
    ClearSent();
    EXPECT_EQ(PartyShares(5), (std::pair<uint32_t, uint32_t>{65, 65}));
}

// The sample's formula file laid out the same way: a monster of experience level 20 against level 10 takes the
// second formula, 10 * (10 + 25) / 3 + 20 - 10 = 126; an attacker alone turns 60 of 100 into 75, a party of two
// its 100 into 126, times 1.3, shared by level.
TEST_F(ExperienceTest, TheSampleFormulaFileGivesTheMonsterExpLevelExperience)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    if (root == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    gFormulaData.LoadData(std::string(root) + "/data/Data/Character/FormulaData.xml");
    OBJECT_DATA& alone = Player(kAlice, "alice", 10);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    gObjMonsterExpLevel(wolf) = 20;
    Hit(wolf, 0, kAlice, 60);
    const uint32_t before = alone.Experience;
    gObjShareLevelExperience(&wolf, &alone, 40);
    EXPECT_EQ(alone.Experience - before, 75u);
    EXPECT_EQ(KillMessagesTo(kAlice), std::vector<std::vector<uint8_t>>{KillExp(0, 75, 40)});
    EXPECT_EQ(PartyShares(20), (std::pair<uint32_t, uint32_t>{81, 81}));
}

TEST_F(ExperienceTest, APartyKillerFarFromTheMonsterSharesNothingButSetsTheZen)
{
    gParty.SetMembersForTest(7, {kAlice, kBob, -1, -1, -1});
    OBJECT_DATA& alice = Player(kAlice, "alice", 10, 0, 130, 100);
    OBJECT_DATA& bob = Player(kBob, "bob", 10, 1, 131, 100);
    alice.PartyNumber = bob.PartyNumber = 7;
    OBJECT_DATA& wolf = Wolf(0, 10, 100, 100, 100);
    const uint32_t before = alice.Experience;
    gObjPartyExperience(&alice, &wolf, 25, 0);
    EXPECT_EQ(alice.Experience, before);
    EXPECT_TRUE(KillMessagesTo(kAlice).empty());
    EXPECT_EQ(wolf.Money, 145) << "the zen of the kill all the same";
}
