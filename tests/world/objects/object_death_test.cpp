// gObjLifeCheck: which hits are settled, how a surviving hit is shown, who is credited, the marks of a death
// that the state pass respawns from, and a kill that levels its killer up — every client frame byte for byte.
#include "death_fixture.h"

#include "world/objects/death_penalty.h"
#include "world/data/experience.h"
#include "world/objects/object_death.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ObjectDeathTest : public DeathFixture
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kBob = kFirstUser + 1;
    static constexpr int kSummon = kMonsters;

    void TearDown() override
    {
        MapC[0].m_RegenRect[0] = MapRegenRect{};
        DeathFixture::TearDown();
    }

    // The watcher makes the object's viewport messages reach a user.
    static void Watch(OBJECT_DATA& seen, int watcher)
    {
        seen.WatcherList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(watcher), static_cast<uint8_t>(OBJ_USER)};
        seen.SightList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(watcher), static_cast<uint8_t>(OBJ_USER)};
    }
    const OBJECT_MESSAGE* QueuedMessage(int index, int code)
    {
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            if (gObjMessages[index][i].Code == code)
                return &gObjMessages[index][i];
        return nullptr;
    }
    // C1 09 17: dead index (2), 0, skill, killer index (2).
    static std::vector<uint8_t> Death(int dead, int skill, int killer)
    {
        return {0xC1, 0x09, 0x17, static_cast<uint8_t>(dead >> 8), static_cast<uint8_t>(dead & 0xFF), 0,
                static_cast<uint8_t>(skill), static_cast<uint8_t>(killer >> 8), static_cast<uint8_t>(killer & 0xFF)};
    }
};
} // namespace

TEST_F(ObjectDeathTest, HitsThatAreNotSettled)
{
    struct Row
    {
        const char* name;
        int attackerConnected;
        int attackerAttribute;
        int victimAttribute;
        int attackerClass;
    };
    const Row rows[] = {
        {"an attacker that is not playing", PLAYER_LOGGED, 0, 0, 14},
        {"an attacker of a gate attribute", PLAYER_PLAYING, 55, 0, 14},
        {"a victim of a gate attribute", PLAYER_PLAYING, 0, 51, 14},
        {"an attacker of class 689", PLAYER_PLAYING, 0, 0, 689},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        OBJECT_DATA& bob = Player(kBob, "bob", 20);
        Watch(bob, kAlice);
        bob.Life = 0;
        bob.Attribute = static_cast<int16_t>(r.victimAttribute);
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        wolf.Connected = r.attackerConnected;
        wolf.Attribute = static_cast<int16_t>(r.attackerAttribute);
        wolf.Class = static_cast<uint16_t>(r.attackerClass);
        gObjLifeCheck(&bob, &wolf, 30, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        EXPECT_EQ(bob.Live, 1) << r.name;
        EXPECT_TRUE(Sent().empty()) << r.name;
    }
}

TEST_F(ObjectDeathTest, ASurvivingHitIsShownByItsKind)
{
    struct Row
    {
        const char* name;
        int kind;
        int elemental;
        uint8_t head;   // of the frame the attacker gets first, 0 for none
        int damageType; // in a DF frame
        uint8_t extra;  // last byte of a DF frame, kind byte of a D8 frame
    };
    const Row rows[] = {
        {"normal", DAMAGE_KIND_NORMAL, 0, 0xDF, 2, 0},
        {"normal and elemental", DAMAGE_KIND_NORMAL, 1, 0xD8, -1, 0},
        {"fixed type 5", DAMAGE_KIND_FIXED_5, 0, 0xDF, 5, 0},
        {"fixed type 6", DAMAGE_KIND_FIXED_6, 0, 0xDF, 6, 0},
        {"both, elemental first", DAMAGE_KIND_BOTH, 1, 0xD8, -1, 1},
        {"an unknown kind shows nothing", 9, 0, 0, -1, 0},
    };
    for (const Row& r : rows)
    {
        ClearSent();
        OBJECT_DATA& alice = Player(kAlice, "alice", 20);
        OBJECT_DATA& wolf = Wolf(0, 10, 100);
        wolf.Life = 70;
        gObjLifeCheck(&wolf, &alice, 30, r.kind, 0, 2, 0, 4, r.elemental);
        EXPECT_EQ(wolf.Live, 1) << r.name;
        std::vector<std::vector<uint8_t>> toAlice;
        for (const SentFrame& f : Sent())
            if (f.index == kAlice && (f.bytes[2] == 0xDF || f.bytes[2] == 0xD8))
                toAlice.push_back(f.bytes);
        if (r.head == 0)
        {
            EXPECT_TRUE(toAlice.empty()) << r.name;
            continue;
        }
        ASSERT_FALSE(toAlice.empty()) << r.name;
        const std::vector<uint8_t>& first = toAlice[0];
        EXPECT_EQ(first[2], r.head) << r.name;
        EXPECT_EQ(first[3], 0) << r.name;
        EXPECT_EQ(first[4], 0) << r.name << ": the monster's index";
        if (r.head == 0xDF)
        {
            EXPECT_EQ(first[6], 30) << r.name << ": the damage";
            EXPECT_EQ(first[8], r.damageType) << r.name;
            EXPECT_EQ(first[10], 4) << r.name << ": the shield damage";
            EXPECT_EQ(first[16], r.extra) << r.name;
        }
        else
        {
            EXPECT_EQ(first[8], 30) << r.name;
            EXPECT_EQ(first[12], r.extra) << r.name;
        }
        if (r.kind == DAMAGE_KIND_BOTH)
        {
            ASSERT_EQ(toAlice.size(), 2u);
            EXPECT_EQ(toAlice[1][2], 0xDF);
            EXPECT_EQ(toAlice[1][16], 1);
        }
    }
}

TEST_F(ObjectDeathTest, AHitShownToTheVictimAlone)
{
    OBJECT_DATA& bob = Player(kBob, "bob", 20);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    bob.Life = 150;
    gObjLifeCheck(&bob, &wolf, 300, DAMAGE_KIND_VICTIM_ONLY, 0, 0, 0, 5, 0);
    const auto frames = FramesTo(kBob, 0xC1, 0xF3);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC1, 0x08, 0xF3, 0x07, 0x01, 0x2C, 0x00, 0x05}));
}

TEST_F(ObjectDeathTest, AMonsterAtExactlyZeroDiesAndALaterHitOnlyShows)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 20);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    Watch(wolf, kAlice);
    wolf.Life = 0;
    gObjLifeCheck(&wolf, &alice, 100, DAMAGE_KIND_NORMAL, 0, 0, 12, 0, 0);

    EXPECT_EQ(wolf.Live, 0);
    EXPECT_EQ(wolf.STATE, OBJ_STATE_DYING);
    EXPECT_EQ(wolf.DieRegen, DIE_REGEN_WAITING);
    EXPECT_EQ(wolf.DieTick, Now());
    const auto deaths = FramesTo(kAlice, 0xC1, 0x17);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], Death(0, 12, kAlice));
    // The monster's own death message 800 ms on, the killer's kill recovery 2000 ms on.
    const OBJECT_MESSAGE* death = QueuedMessage(0, 1);
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->Sender, kAlice);
    const OBJECT_MESSAGE* recovery = QueuedMessage(kAlice, 3);
    ASSERT_NE(recovery, nullptr);
    EXPECT_EQ(recovery->Sender, 0);
    EXPECT_EQ(recovery->Due - death->Due, 1200u);

    ClearSent();
    gObjLifeCheck(&wolf, &alice, 5, DAMAGE_KIND_NORMAL, 0, 0, 12, 0, 0);
    EXPECT_TRUE(FramesTo(kAlice, 0xC1, 0x17).empty()) << "a dead monster dies once";
    EXPECT_EQ(FramesTo(kAlice, 0xC1, 0xDF).size(), 1u) << "its damage is shown";
}

TEST_F(ObjectDeathTest, ADeathEndsTheTimedEffectsOfMonsterSkillElements)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 20);
    for (OBJECT_DATA* victim : {&Wolf(0, 10, 100), &alice})
    {
        OBJECT_DATA& v = *victim;
        SCOPED_TRACE(v.Name);
        v.ElementDefenseMod = -20;
        v.ElementDefenseModTime = 9;
        v.ElementAttackMod = 15;
        v.ElementAttackModTime = 9;
        v.ElementLifeChange = -10;
        v.ElementLifeChangeMode = 110;
        v.ElementLifeChangeTime = 9;
        v.ElementImmuneSkill = 3;
        v.ElementImmuneSkillTime = 9;
        v.ElementInvincibleTime = 9;
        v.Life = 0;
        gObjLifeCheck(&v, v.m_Index == kAlice ? &gObj[0] : &alice, 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        ASSERT_EQ(v.Live, 0);
        EXPECT_EQ((std::vector<int32_t>{v.ElementDefenseMod, v.ElementDefenseModTime, v.ElementAttackMod,
                                        v.ElementAttackModTime, v.ElementLifeChange, v.ElementLifeChangeMode,
                                        v.ElementLifeChangeTime, v.ElementImmuneSkill, v.ElementImmuneSkillTime,
                                        v.ElementInvincibleTime}),
                  std::vector<int32_t>(10, 0));
    }
}

TEST_F(ObjectDeathTest, TheKillIsCreditedToTheSummonsOwner)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 30);
    OBJECT_DATA& bob = Player(kBob, "bob", 30);
    OBJECT_DATA& summon = Wolf(kSummon, 10, 100);
    summon.SummonIndex = kAlice;
    EXPECT_EQ(gObjCreditedKiller(&summon), &alice);

    bob.Life = 0;
    gObjLifeCheck(&bob, &summon, 50, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
    EXPECT_EQ(bob.Live, 0);
    EXPECT_EQ(bob.KillerType, KILLER_TYPE_PLAYER);
    // A commoner killing a commoner becomes warned.
    EXPECT_EQ(alice.PkCount, 1);
    EXPECT_EQ(alice.PkLevel, PK_LEVEL_WARNED);
    const auto pk = FramesTo(kAlice, 0xC1, 0xF3);
    EXPECT_NE(std::find(pk.begin(), pk.end(),
                        std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x08, 0x00, static_cast<uint8_t>(kAlice), 4}),
              pk.end());
    // A buff field's credit, placed by its skill, stands with the skill's tests.
}

TEST_F(ObjectDeathTest, APlayerKilledByAMonsterRespawnsInTheTownOfItsMap)
{
    MapC[0].m_RegenRect[0] = {130, 130, 131, 131};
    OBJECT_DATA& bob = Player(kBob, "bob", 50);
    bob.RegenDelay = 3000;
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    bob.Life = 0;

    gObjLifeCheck(&bob, &wolf, 80, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);

    EXPECT_EQ(bob.Live, 0);
    EXPECT_EQ(bob.STATE, OBJ_STATE_DYING);
    EXPECT_EQ(bob.DieRegen, DIE_REGEN_WAITING);
    EXPECT_EQ(bob.SavedPointMap, 0);
    EXPECT_EQ(bob.SavedPointX, 100);
    const auto deaths = FramesTo(kBob, 0xC1, 0x17);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], Death(kBob, 0, 0));
    EXPECT_NE(QueuedMessage(0, 3), nullptr) << "the monster drops its target";
    EXPECT_TRUE(Logged("[bob][bob] Killed [Monster][Wolf] Pos:(0,100,100)"));

    Advance(3000);
    gObjStateTimerPass();
    EXPECT_EQ(bob.Live, 0) << "still in sight for its delay";
    Advance(1001);
    gObjStateTimerPass();
    EXPECT_EQ(bob.Live, 1);
    const auto respawn = FramesTo(kBob, 0xC3, 0xF3);
    ASSERT_EQ(respawn.size(), 1u);
    const std::vector<uint8_t>& f = respawn[0];
    EXPECT_EQ(f[1], 0x28);
    EXPECT_EQ(f[3], 0x04);
    EXPECT_GE(f[4], 130);
    EXPECT_LE(f[4], 131);
    EXPECT_GE(f[5], 130);
    EXPECT_LE(f[5], 131);
    EXPECT_EQ(f[6], 0) << "town 0 for a death on map 0";
}

TEST_F(ObjectDeathTest, AKillLevelsTheKillerUpAfterTheDeathIsShown)
{
    OBJECT_DATA& alice = Player(kAlice, "alice", 1);
    OBJECT_DATA& wolf = Wolf(0, 30, 100);
    Watch(wolf, kAlice);
    Hit(wolf, 0, kAlice, 100);
    wolf.Life = 0;

    gObjLifeCheck(&wolf, &alice, 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);

    EXPECT_EQ(alice.Level, 2);
    EXPECT_EQ(alice.Experience, 100u);
    int deathAt = -1;
    int levelUpAt = -1;
    const std::vector<SentFrame> sent = Sent();
    for (size_t i = 0; i < sent.size(); ++i)
    {
        const std::vector<uint8_t>& b = sent[i].bytes;
        if (sent[i].index != kAlice)
            continue;
        if (b == Death(0, 0, kAlice))
            deathAt = static_cast<int>(i);
        if (b.size() == 32 && b[0] == 0xC1 && b[2] == 0xF3 && b[3] == 0x05)
            levelUpAt = static_cast<int>(i);
    }
    ASSERT_GE(deathAt, 0);
    ASSERT_GE(levelUpAt, 0);
    EXPECT_LT(deathAt, levelUpAt) << "the death is shown before the experience";
    // The common tail: the monster's figures to its killer.
    EXPECT_FALSE(FramesTo(kAlice, 0xC1, 0xFA).empty());
}

TEST_F(ObjectDeathTest, SummonsAndEventMonstersEndBeforeExperience)
{
    struct Row
    {
        const char* name;
        int monsterClass;
        int owner;
        int map;
    };
    const Row rows[] = {
        {"a summon", 14, kBob, 0},
        {"a siege mercenary class", 286, -1, 0},
        {"a battlefield arena map", 14, -1, 102},
    };
    for (const Row& r : rows)
    {
        OBJECT_DATA& alice = Player(kAlice, "alice", 1);
        OBJECT_DATA& wolf = Wolf(0, 30, 100);
        wolf.Class = static_cast<uint16_t>(r.monsterClass);
        wolf.SummonIndex = r.owner;
        wolf.MapNumber = static_cast<uint16_t>(r.map);
        alice.MapNumber = static_cast<uint16_t>(r.map);
        Hit(wolf, 0, kAlice, 100);
        wolf.Life = 0;
        gObjLifeCheck(&wolf, &alice, 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        EXPECT_EQ(wolf.Live, 0) << r.name;
        EXPECT_EQ(alice.Level, 1) << r.name << ": no experience";
    }
}

TEST_F(ObjectDeathTest, AMonsterWithAnExperienceLevelGivesBothExperiences)
{
    LoadExpFormulas({"%d*10", "", "", "%d*%d/%d"});
    OBJECT_DATA& alice = Player(kAlice, "alice", 10);
    OBJECT_DATA& wolf = Wolf(0, 10, 100);
    gObjMonsterExpLevel(wolf) = 5;
    wolf.Life = 0;
    const uint32_t before = alice.Experience;
    // The killing blow enters the hit-damage list itself: alice stands in it with 60.
    gObjLifeCheck(&wolf, &alice, 60, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
    // 5 * 10 * 60 / 100 = 30 by the experience level, 145 * 60 / 100 = 87 by the kill.
    EXPECT_EQ(alice.Experience - before, 30u + 87u);
    EXPECT_EQ(FramesTo(kAlice, 0xC3, 0x9C).size(), 2u);
}
