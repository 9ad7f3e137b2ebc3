// The checks between an attack and its damage: ammunition, attack places, the player-versus-player rules,
// skill side effects, the two hit checks with their strike marks, the effective defence and the party count.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/damage_flags.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/siege/castle_siege.h"
#include "world/data/items/item_attribute.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kBow = ItemCode(4, 0);     // 2048
constexpr int kArrows = ItemCode(4, 7);  // 2055
constexpr int kBolts = ItemCode(4, 15);  // 2063
constexpr int kEndless = ItemCode(4, 32); // 2080
constexpr int kSword = combattest::kSword;

class AttackBaseTest : public AttackFixture
{
protected:
    // The user's combo state and queued messages are not read here; each test sets what it needs.
    CObjBaseAttack base;

    size_t QueuedMessages(int index, int code) const
    {
        size_t n = 0;
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            n += gObjMessages[index][i].Code == code ? 1 : 0;
        return n;
    }
};

struct ArrowCase
{
    const char* name;
    int cls;
    int right;
    int left;          // -1 empty
    float durability;  // of the left-hand item
    int autoAttack;
    int offLevel;
    int decAuto;       // AutoAttackDecArrow
    int decOff;        // OffLevelDecArrow
    int result;
    float after;       // durability left in the left hand
};
} // namespace

TEST_F(AttackBaseTest, AmmunitionOfElvesWithBows)
{
    const std::vector<ArrowCase> cases = {
        {"a knight needs no arrows", 1, kBow, -1, 0, 0, 0, 0, 0, 1, 0},
        {"an elf without a bow needs none", 2, kSword, -1, 0, 0, 0, 0, 0, 1, 0},
        {"a bow with nothing in the left hand is refused", 2, kBow, -1, 0, 0, 0, 0, 0, 0, 0},
        {"a bow with a sword in the left hand is refused", 2, kBow, kSword, 20, 0, 0, 0, 0, 0, 20},
        {"arrows wear by one", 2, kBow, kArrows, 5, 0, 0, 0, 0, 1, 4},
        {"bolts wear by one", 2, kBow, kBolts, 3, 0, 0, 0, 0, 1, 2},
        {"endless arrows never wear", 2, kBow, kEndless, 1, 0, 0, 0, 0, 1, 1},
        {"arrows below one are refused", 2, kBow, kArrows, 0.5f, 0, 0, 0, 0, 0, 0.5f},
        {"the automatic attack keeps arrows unless set", 2, kBow, kBolts, 5, 1, 0, 0, 1, 1, 5},
        {"the automatic attack with nothing to shoot is refused", 2, kBow, kSword, 5, 1, 0, 0, 0, 0, 5},
        {"the automatic attack wears them when set", 2, kBow, kArrows, 5, 1, 0, 1, 0, 1, 4},
        {"offline levelling keeps arrows unless set", 2, kBow, kArrows, 5, 0, 1, 1, 0, 1, 5},
        {"offline levelling wears them when set", 2, kBow, kArrows, 5, 0, 1, 0, 1, 1, 4},
    };
    for (const ArrowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = O(kAttacker);
        a.Class = static_cast<uint16_t>(c.cls);
        a.AutoAttackOn = c.autoAttack;
        a.OffLevel = c.offLevel;
        g_CustomAttack.AutoAttackDecArrow = c.decAuto;
        g_CustomAttack.OffLevelDecArrow = c.decOff;
        Hold(kAttacker, 0, c.right);
        a.pInventory[1].Clear();
        if (c.left >= 0)
            Hold(kAttacker, 1, c.left).m_Durability = c.durability;
        sent_.clear();
        EXPECT_EQ(base.ConsumeArrow(&a), c.result);
        EXPECT_FLOAT_EQ(a.pInventory[1].m_Durability, c.after);
        const bool wore = c.left >= 0 && c.after != c.durability;
        EXPECT_EQ(SentTo(kAttacker, 0x2A).size(), wore ? 1u : 0u);
    }
}

TEST_F(AttackBaseTest, TheLastArrowEmptiesTheHandAndTheNextShotIsRefused)
{
    OBJECT_DATA& a = O(kAttacker);
    a.Class = 2;
    Hold(kAttacker, 0, kBow);
    Hold(kAttacker, 1, kArrows).m_Durability = 1.0f;
    EXPECT_EQ(base.ConsumeArrow(&a), 1);
    EXPECT_EQ(SentTo(kAttacker, 0x2A), (std::vector<Bytes>{{0xC1, 0x06, 0x2A, 1, 0, 0}}));
    EXPECT_EQ(SentTo(kAttacker, 0x28), (std::vector<Bytes>{{0xC1, 0x05, 0x28, 1, 0}}));
    EXPECT_FALSE(a.pInventory[1].IsItem());
    EXPECT_EQ(base.ConsumeArrow(&a), 0);
}

TEST_F(AttackBaseTest, SafeCellsAndBadAttackPositions)
{
    ASSERT_TRUE(TerrainFile().Set(101, 100, MAP_ATTR_SAFE).Set(101, 101, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
    OBJECT_DATA& a = O(kAttacker);
    // A user on a safe cell cannot be hit; a monster there can, unless it is someone's summon.
    EXPECT_EQ(base.CheckAttackArea(&a, &O(kTarget)), 0);
    EXPECT_EQ(base.CheckAttackArea(&a, &O(kOtherMonster)), 1);
    O(kOtherMonster).SummonIndex = kThird;
    EXPECT_EQ(base.CheckAttackArea(&a, &O(kOtherMonster)), 0);

    // A target the attacker cannot see: logged, and refused only while packet checks refuse.
    O(kMonster).X = 180;
    EXPECT_EQ(base.CheckAttackArea(&a, &O(kMonster)), 1);
    EXPECT_TRUE(Logged("[Striker][Striker] Try Attack In Not Attack Area ("));
    EXPECT_TRUE(Logged(",100,100) errortype = "));
    gIsIgnorePacketHackDetect = 1;
    EXPECT_EQ(base.CheckAttackArea(&a, &O(kMonster)), 0);
}

namespace
{
struct PvpCase
{
    const char* name;
    std::function<void(OBJECT_DATA& user, OBJECT_DATA& target)> set;
    int result;
};

void BothOn(OBJECT_DATA& user, OBJECT_DATA& target, int map)
{
    user.MapNumber = target.MapNumber = static_cast<uint16_t>(map);
}
} // namespace

TEST_F(AttackBaseTest, TheSeventeenRulesBetweenUsers)
{
    GUILD_DATA guild;
    guild.Number = 7;
    GUILD_DATA other;
    other.Number = 8;
    const std::vector<PvpCase> cases = {
        {"two level-6 users on an ordinary map", [](OBJECT_DATA& u, OBJECT_DATA& t) { u.Level = t.Level = 6; }, 1},
        {"a monster target is always allowed", [this](OBJECT_DATA&, OBJECT_DATA&) { gConfigread.NonPK = 1; }, -1},
        {"a target of level 5 is refused", [](OBJECT_DATA&, OBJECT_DATA& t) { t.Level = 5; }, 0},
        {"an attacker of level 5 is refused", [](OBJECT_DATA& u, OBJECT_DATA&) { u.Level = 5; }, 0},
        {"a no-kill map refuses", [](OBJECT_DATA&, OBJECT_DATA&) { gMapAttribute.m_Rows[0].MapNonPK = true; }, 0},
        {"the obelisk-war role allows before the map's own rule",
         [](OBJECT_DATA&, OBJECT_DATA&) {
             gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
             gMapAttribute.m_Rows[0].PvPConfig = 1;
         },
         1},
        {"the siege battle on map 30 allows",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             g_CastleSiege.State = 7;
             BothOn(u, t, 30);
             gMapAttribute.m_Rows[30].PvPConfig = 1;
         },
         1},
        {"the castle map outside the battle follows the map's rule",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             BothOn(u, t, 30);
             gMapAttribute.m_Rows[30].PvPConfig = 1;
         },
         0},
        {"a user on a safe cell is refused when safe zones block attacks",
         [this](OBJECT_DATA&, OBJECT_DATA&) {
             gConfigArdo.EnableAttackBlockInSafeZone = 1;
             ASSERT_TRUE(TerrainFile().Set(100, 100, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
         },
         0},
        {"a target on a safe cell likewise",
         [this](OBJECT_DATA&, OBJECT_DATA&) {
             gConfigArdo.EnableAttackBlockInSafeZone = 1;
             ASSERT_TRUE(TerrainFile().Set(101, 100, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
         },
         0},
        {"members of one guild at war are refused",
         [&](OBJECT_DATA& u, OBJECT_DATA& t) {
             guild.WarState = 1;
             u.lpUserData->lpGuild = t.lpUserData->lpGuild = &guild;
         },
         0},
        {"a doppelganger map refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 85); }, 0},
        {"an imperial guardian map refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 70); }, 0},
        {"the illusion temples allow even without killing",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             gConfigread.NonPK = 1;
             u.MapNumber = 46;
             t.MapNumber = 48;
         },
         1},
        {"map 102 refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 102); }, 0},
        {"a target whose guild fights the long war may be hit",
         [&](OBJECT_DATA&, OBJECT_DATA& t) {
             other.WarState = 1;
             other.WarType = 1;
             t.lpUserData->lpGuild = &other;
             gMapAttribute.m_Rows[0].PvPConfig = 1;
         },
         1},
        {"a target at an ordinary war off the castle maps may not",
         [&](OBJECT_DATA&, OBJECT_DATA& t) {
             other.WarState = 1;
             other.WarType = 0;
             t.lpUserData->lpGuild = &other;
         },
         0},
        {"a target at war in a chaos castle skips the castle's own state",
         [&](OBJECT_DATA& u, OBJECT_DATA& t) {
             other.WarState = 1;
             other.WarType = 0;
             t.lpUserData->lpGuild = &other;
             BothOn(u, t, 20);
         },
         1},
        {"a chaos castle that does not run refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 20); }, 0},
        {"map 97 refuses while its event does not play", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 97); }, 0},
        {"map 97 refuses while only the devil square tournament plays",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             BothOn(u, t, 97);
             g_DevilSquareFinal.State = 2;
         },
         0},
        {"map 97 allows while the survival battle plays",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             BothOn(u, t, 97);
             g_ChaosCastleFinal.Arena().State = 2;
         },
         1},
        {"the no-kill server refuses elsewhere", [](OBJECT_DATA&, OBJECT_DATA&) { gConfigread.NonPK = 1; }, 0},
        {"a map without player kills refuses",
         [](OBJECT_DATA&, OBJECT_DATA&) { gMapAttribute.m_Rows[0].PvPConfig = 1; }, 0},
        {"devil square refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 9); }, 0},
        {"blood castle refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 13); }, 0},
        {"map 52 refuses", [](OBJECT_DATA& u, OBJECT_DATA& t) { BothOn(u, t, 52); }, 0},
        {"duel partners may fight",
         [](OBJECT_DATA& u, OBJECT_DATA& t) {
             u.DuelPartner = t.m_Index;
             t.DuelPartner = u.m_Index;
         },
         1},
        {"a target in a duel with a third user may not be hit",
         [](OBJECT_DATA&, OBJECT_DATA& t) { t.DuelPartner = kThird; }, 0},
    };
    for (const PvpCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& u = O(kAttacker);
        OBJECT_DATA& t = O(kTarget);
        gConfigread.ServerType = SERVER_TYPE_NORMAL;
        gConfigread.NonPK = 0;
        gConfigArdo.EnableAttackBlockInSafeZone = 0;
        g_CastleSiege.State = 0;
        g_DevilSquareFinal.State = 0;
        g_ChaosCastleFinal.Arena().State = 0;
        gMapAttribute.m_Rows = {};
        guild.WarState = other.WarState = other.WarType = 0;
        u.lpUserData->lpGuild = t.lpUserData->lpGuild = nullptr;
        u.DuelPartner = t.DuelPartner = -1;
        BothOn(u, t, 0);
        u.Level = t.Level = 50;
        ASSERT_TRUE(LoadOpenTerrain(MapC[0], 0));
        c.set(u, t);
        if (c.result < 0)
            EXPECT_EQ(base.CheckPvpAllowed(&u, &O(kMonster)), 1);
        else
            EXPECT_EQ(base.CheckPvpAllowed(&u, &t), c.result);
    }
    g_CastleSiege.State = 0;
    g_DevilSquareFinal.State = 0;
    g_ChaosCastleFinal.Arena().State = 0;
}

TEST_F(AttackBaseTest, SkillSideEffects)
{
    struct Case
    {
        const char* name;
        int skill;
        int resistance4; // the target's lightning resistance
        int result;
        size_t pushes;   // push-back messages queued on the target
    };
    const std::vector<Case> cases = {
        {"a skill without side effect takes hold", 10, 0, 1, 0},
        {"a lightning hit pushes back", 3, 0, 1, 1},
        {"a lightning-immune target resists", 3, 255, 0, 0},
        {"the push skills push at once and take hold", 275, 0, 1, 0},
        {"the twisting skills push back and take hold", 19, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& t = O(kMonster);
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            gObjMessages[kMonster][i].Code = -1;
        t.Resistance[4] = static_cast<uint8_t>(c.resistance4);
        EXPECT_EQ(base.ApplySkillEffect(&O(kAttacker), &t, c.skill), c.result);
        EXPECT_EQ(QueuedMessages(kMonster, 2), c.pushes);
    }
    // The castle-siege role keeps the siege's own monsters free of side effects.
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    O(kMonster).Class = 277;
    EXPECT_EQ(base.ApplySkillEffect(&O(kAttacker), &O(kMonster), 10), 0);
    O(kMonster).Class = 30;
    EXPECT_EQ(base.ApplySkillEffect(&O(kAttacker), &O(kMonster), 10), 1);
}

TEST_F(AttackBaseTest, HitChanceAgainstTheDefenceRate)
{
    struct Case
    {
        const char* name;
        int attackRate;
        int setOption169; // percent added to the attack rate
        int defenseRate;  // the monster's block rate
        double share;
    };
    const std::vector<Case> cases = {
        {"an attack rate equal to the defence rate never hits", 1000, 0, 1000, 0.0},
        {"twice the defence rate hits half the blows", 1000, 0, 500, 0.5},
        {"the set option raises the attack rate", 500, 100, 500, 0.5},
        {"below the defence rate five blows in a hundred hit", 100, 0, 1000, 0.05},
        {"no attack rate and no defence rate cannot fault and never hits", 0, 0, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = O(kAttacker);
        a.lpUserData->AttackSuccessRatePvM = c.attackRate;
        a.SetOption169 = static_cast<uint8_t>(c.setOption169);
        O(kMonster).BlockRate = c.defenseRate;
        const double share = Share(10000, [&] {
            int lowRate = 0;
            return base.CheckHit(&a, &O(kMonster), 0, 0, 0, lowRate, 0);
        });
        EXPECT_NEAR(share, c.share, 0.025); // the runtime generator's low bits are not quite even
    }
    // A monster's own attack rate against a user's defence rate.
    O(kMonster).AttackRate = 500;
    O(kTarget).DefenseSuccessRatePvM = 250;
    EXPECT_NEAR(Share(10000,
                      [&] {
                          int lowRate = 0;
                          return base.CheckHit(&O(kMonster), &O(kTarget), 0, 0, 0, lowRate, 0);
                      }),
                0.5, 0.025);
}

TEST_F(AttackBaseTest, AMissIsSentToBothAndWithTheSkillPacketWhenAsked)
{
    OBJECT_DATA& a = O(kAttacker);
    a.lpUserData->AttackSuccessRatePvM = 10;
    O(kTarget).DefenseSuccessRatePvM = 10; // equal: always a miss
    int lowRate = 0;
    EXPECT_EQ(base.CheckHit(&a, &O(kTarget), 41, 1, 1, lowRate, 0), 0);
    EXPECT_EQ(lowRate, 0);
    const Bytes miss = {0xC1, 0x14, 0xDF, 0, static_cast<uint8_t>(kTarget), 0, 0, 0, 0, 0, 0,
                        0,    0,    0,    0, 0, 0,                          0, 0, 0};
    EXPECT_EQ(Damage(kAttacker), std::vector<Bytes>{miss});
    EXPECT_EQ(Damage(kTarget), std::vector<Bytes>{miss});
    EXPECT_EQ(SentTo(kAttacker, 0x19),
              (std::vector<Bytes>{{0xC3, 0x09, 0x19, 0, static_cast<uint8_t>(kAttacker), 0, 41, 0x80,
                                   static_cast<uint8_t>(kTarget)}}));
}

namespace
{
struct StrikeCase
{
    int cls;
    int skill;
    uint8_t hitCount;
    int onMiss;    // CheckHit's miss
    int onPvpMiss; // CheckHitPvP's miss
    int onHit;     // SetComboDamageFlag
};
} // namespace

TEST_F(AttackBaseTest, StrikeMarksOfTheMultiStrikeSkills)
{
    const std::vector<StrikeCase> cases = {
        {6, 261, 1, 16, 16, 16}, {6, 261, 2, 32, 32, 32}, {6, 260, 3, 16, 16, 16}, {6, 260, 4, 32, 32, 32},
        {7, 274, 2, 16, 16, 16}, {7, 274, 3, 32, 32, 32}, {7, 276, 2, 32, 32, 32}, {7, 277, 2, 32, 0, 0},
        {7, 699, 1, 16, 0, 0},   {7, 691, 2, 32, 32, 16}, {7, 691, 3, 16, 16, 32}, {7, 300, 1, 0, 0, 0},
        {1, 261, 1, 0, 0, 0},    {6, 261, 0, 0, 0, 0},
    };
    OBJECT_DATA& a = O(kAttacker);
    OBJECT_DATA& t = O(kTarget);
    a.lpUserData->AttackSuccessRatePvM = 10;
    t.DefenseSuccessRatePvM = 10; // CheckHit always misses
    a.mLevel = 0;
    t.Level = 400;
    t.mLevel = 2000; // the level gap pushes CheckHitPvP's chance below 0
    for (const StrikeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " skill " << c.skill << " strike " << int(c.hitCount));
        a.Class = static_cast<uint16_t>(c.cls);
        sent_.clear();
        int lowRate = 0;
        EXPECT_EQ(base.CheckHit(&a, &t, c.skill, 0, 0, lowRate, c.hitCount), 0);
        EXPECT_EQ(base.CheckHitPvP(&a, &t, c.skill, c.hitCount), 0);
        const std::vector<Bytes> misses = Damage(kTarget);
        ASSERT_EQ(misses.size(), 2u);
        EXPECT_EQ(KindOf(misses[0]), c.onMiss);
        EXPECT_EQ(KindOf(misses[1]), c.onPvpMiss);
        int flags = DAMAGE_FLAG_CRITICAL;
        base.SetComboDamageFlag(c.cls, c.skill, flags, c.hitCount);
        EXPECT_EQ(flags, DAMAGE_FLAG_CRITICAL | c.onHit);
    }
}

TEST_F(AttackBaseTest, PlayerHitChanceByLevelGap)
{
    struct Case
    {
        const char* name;
        int targetMasterLevel; // the attacker stands at level 100
        int cls;
        int skill;
        double share;
    };
    // Equal rates give half of the rate share; the factor 2 and the level share make the chance.
    const std::vector<Case> cases = {
        {"equal levels: chance 50", 0, 1, 0, 0.51},
        {"a gap of 150 costs 5 points: 28 - 5", 150, 1, 0, 0.24},
        {"a gap of 250 costs 10 points: 22 - 10", 250, 1, 0, 0.13},
        {"a gap of 400 costs 15 points: 16 - 15", 400, 1, 0, 0.02},
        {"a chance pushed below 0 never hits", 1900, 1, 0, 0.0},
        {"the rage fighter's skill 262 loses a tenth: 50 - 5", 0, 6, 262, 0.46},
    };
    OBJECT_DATA& a = O(kAttacker);
    OBJECT_DATA& t = O(kTarget);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        a.Level = t.Level = 100;
        a.mLevel = 0;
        t.mLevel = static_cast<int16_t>(c.targetMasterLevel);
        a.Class = static_cast<uint16_t>(c.cls);
        EXPECT_NEAR(Share(10000, [&] { return base.CheckHitPvP(&a, &t, c.skill, 0); }), c.share, 0.015);
    }
    // Without rates, or against a monster, nothing is decided and nothing is sent.
    sent_.clear();
    t.lpUserData->DefenseSuccessRatePvP = 0;
    EXPECT_EQ(base.CheckHitPvP(&a, &t, 0, 0), 0);
    EXPECT_EQ(base.CheckHitPvP(&a, &O(kMonster), 0, 0), 0);
    EXPECT_TRUE(Damage(kTarget).empty());
}

TEST_F(AttackBaseTest, EffectiveDefence)
{
    struct Case
    {
        const char* name;
        std::function<void(OBJECT_DATA& a, OBJECT_DATA& t)> set;
        int defense;
        int ignored;
        int before;
    };
    const std::vector<Case> cases = {
        {"the target's defence", [](OBJECT_DATA&, OBJECT_DATA&) {}, 10, 0, 10},
        {"between users half the 380 defence option",
         [](OBJECT_DATA&, OBJECT_DATA& t) { t.Item380OptionSums.Value[3] = 7; }, 13, 0, 13},
        {"a timed defence modifier below 0 leaves 0",
         [](OBJECT_DATA&, OBJECT_DATA& t) {
             t.ElementDefenseMod = -50;
             t.ElementDefenseModTime = 3;
         },
         0, 0, 0},
        {"an expired modifier counts nothing", [](OBJECT_DATA&, OBJECT_DATA& t) { t.ElementDefenseMod = -50; }, 10,
         0, 10},
        {"a sure ignore roll takes the defence away",
         [](OBJECT_DATA& a, OBJECT_DATA&) { a.SocketSetSum45 = 100; }, 0, 1, 10},
        {"the target's counter cancels the ignore chance",
         [](OBJECT_DATA& a, OBJECT_DATA& t) {
             a.SocketSetSum45 = 100;
             t.AccessoryBonus171 = 100;
         },
         10, 0, 10},
        {"the extra defence still counts after an ignored defence",
         [](OBJECT_DATA& a, OBJECT_DATA& t) {
             a.SocketSetSum45 = 100;
             t.SetOption185 = 4;
         },
         4, 1, 10},
        {"the extra defence is capped at the defence",
         [](OBJECT_DATA&, OBJECT_DATA& t) { t.SetOption185 = 50; }, 20, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = O(kAttacker);
        OBJECT_DATA& t = O(kTarget);
        a.SocketSetSum45 = 0;
        t.AccessoryBonus171 = 0;
        t.SetOption185 = 0;
        t.Item380OptionSums = {};
        t.ElementDefenseMod = t.ElementDefenseModTime = 0;
        c.set(a, t);
        int ignored = 0;
        int before = -1;
        EXPECT_EQ(base.GetTargetDefense(&a, &t, ignored, before), c.defense);
        EXPECT_EQ(ignored, c.ignored);
        EXPECT_EQ(before, c.before);
    }
}

TEST_F(AttackBaseTest, PartyMembersNearby)
{
    OBJECT_DATA& a = O(kAttacker);
    EXPECT_EQ(base.CountNearbyPartyMembers(&a), 0); // no party
    a.PartyNumber = O(kTarget).PartyNumber = O(kThird).PartyNumber = 3;
    gParty.SetMembersForTest(3, {kAttacker, kTarget, kThird, -1, -1});
    EXPECT_EQ(base.CountNearbyPartyMembers(&a), 3);
    O(kTarget).MapNumber = 1;
    O(kThird).X = 110; // 10 cells away: not below 10
    EXPECT_EQ(base.CountNearbyPartyMembers(&a), 1);
    O(kThird).X = 109;
    EXPECT_EQ(base.CountNearbyPartyMembers(&a), 2);
}
