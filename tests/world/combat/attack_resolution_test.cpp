// The road of one attack: who may hit whom, what is swallowed, the set-up, the computed and the preset roads,
// and the hit reaching the target's life and both players' damage messages, also through the attack request
// and the object messages that return damage; the stamina a circle shield drains.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/damage_flags.h"
#include "world/economy/custom_attack.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kundun_event.h"
#include "world/monsters/monster_bosses.h"
#include "world/data/skills/magic_damage.h"
#include "world/base/lua_host.h"
#include "world/objects/buff_operations.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_tick.h"
#include "world/handlers/client/attack_requests.h"
#include "world/handlers/client/protocol_core.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
class AttackResolutionTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        // Fixed rolls: a knight hits for 50 before defence.
        OBJECT_DATA& a = O(kAttacker);
        a.DamageRightMin = a.DamageRightMax = a.DamageLeftMin = a.DamageLeftMax = 50;
        Sees(kMonster, kAttacker);
        Sees(kTarget, kAttacker);
        g_FereaBossZone.ZoneState = 0;
    }
    void TearDown() override
    {
        g_FereaBossZone.ZoneState = 0;
        gParty.ClearForTest();
        AttackFixture::TearDown();
    }
    // Map 0 open but for one safe cell.
    bool MarkSafe(int x, int y) { return TerrainFile().Set(x, y, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0); }
    int Hit(int attacker, int target, int preset = 0, uint8_t followUp = 0)
    {
        return gObjAttack.ResolveAttack(&O(attacker), &O(target), nullptr, 0, 0, preset, 0, 0, followUp, 0);
    }
    // The client's attack request on the target, once a second, until a damage message to `to` passes `hit` or
    // the tries run out; whether one did (the messages of that request stay in sent_).
    bool RequestUntil(int target, int to, int tries, const std::function<bool(const Bytes&)>& hit)
    {
        for (int i = 0; i < tries; ++i)
        {
            sent_.clear();
            Advance(1000);
            const Bytes request = {0xC1, 0x07, 0xDF, 0, static_cast<uint8_t>(target), 120, 3};
            CGAttack(request.data(), static_cast<int>(request.size()), kAttacker);
            for (const Bytes& f : Damage(to))
                if (hit(f))
                    return true;
        }
        return false;
    }
    // Resolves until a hit (a damage message above 0 to the attacker) or the tries run out; that message.
    Bytes HitUntilDamage(int attacker, int target, int tries = 50)
    {
        for (int i = 0; i < tries; ++i)
        {
            sent_.clear();
            Hit(attacker, target);
            for (const Bytes& f : Damage(attacker))
                if (DamageOf(f) > 0)
                    return f;
        }
        return {};
    }
};

struct RefusalCase
{
    const char* name;
    std::function<void(AttackResolutionTest&)> set;
    int target;
    int result;
    const char* log; // a line that must be written, or null
};
} // namespace

TEST_F(AttackResolutionTest, AUserHitsAMonsterAndItsLifeFalls)
{
    const Bytes frame = HitUntilDamage(kAttacker, kMonster);
    ASSERT_FALSE(frame.empty());
    const int damage = 50 - 5; // the fixed roll less the monster's defence
    EXPECT_EQ(DamageOf(frame), damage);
    EXPECT_EQ(TargetOf(frame), kMonster);
    EXPECT_EQ(GetBE16(frame.data() + 5), damage);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0 - damage);
}

TEST_F(AttackResolutionTest, AHitBetweenPlayersIsSeenByBoth)
{
    const Bytes frame = HitUntilDamage(kAttacker, kTarget);
    ASSERT_FALSE(frame.empty());
    const int damage = 50 - 10;
    const Bytes expected = {0xC1, 0x14, 0xDF, 0, static_cast<uint8_t>(kTarget), 0, damage, 0, 0, 0, 0, 0,
                            damage, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(Damage(kTarget), std::vector<Bytes>{expected});
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0 - damage);
}

// On the obelisk-war world players fight only across guilds until the war's fight opens; then anyone may hit
// anyone. Area skills take their targets through the same entry checks.
TEST_F(AttackResolutionTest, OnTheObeliskWarWorldPlayersFightAcrossGuilds)
{
    struct Case
    {
        const char* name;
        int attackerGuild; // 0 none
        int targetGuild;
        int warState;
        bool hits;
    };
    const Case cases[] = {
        {"two players without a guild", 0, 0, 1, false},
        {"a guildless attacker", 0, 2, 1, false},
        {"a guildless target", 1, 0, 1, false},
        {"two members of one guild", 1, 1, 1, false},
        {"players of two guilds", 1, 2, 1, true},
        {"players without a guild while the fight runs", 0, 0, 7, true},
        {"members of one guild while the fight runs", 1, 1, 7, true},
    };
    GUILD_DATA* guilds[3] = {nullptr, gGuildClass.AddGuild(1, "Wolves", nullptr, "Striker", 0),
                             gGuildClass.AddGuild(2, "Ravens", nullptr, "Victim", 0)};
    ASSERT_NE(guilds[1], nullptr);
    ASSERT_NE(guilds[2], nullptr);
    gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
    const CArcaBattle kept = g_ArcaBattle;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_ArcaBattle.State = c.warState;
        O(kAttacker).lpUserData->lpGuild = guilds[c.attackerGuild];
        O(kTarget).lpUserData->lpGuild = guilds[c.targetGuild];
        O(kTarget).Life = 1000.0;
        EXPECT_EQ(!HitUntilDamage(kAttacker, kTarget).empty(), c.hits);
        EXPECT_EQ(O(kTarget).Life < 1000.0, c.hits);
    }
    O(kAttacker).lpUserData->lpGuild = O(kTarget).lpUserData->lpGuild = nullptr;
    g_ArcaBattle = kept;
    gGuildClass.DelGuild("Wolves");
    gGuildClass.DelGuild("Ravens");
}

// The immortal switch protects a character whose player has left, not one whose player is there to fight back.
TEST_F(AttackResolutionTest, AnOnlineAutomaticAttackerCanStillBeHit)
{
    g_CustomAttack.InmortalMode = 1;
    O(kTarget).AutoAttackOn = 1;
    EXPECT_FALSE(HitUntilDamage(kAttacker, kTarget).empty());
}

TEST_F(AttackResolutionTest, RefusedAndSwallowedAttacks)
{
    const std::vector<RefusalCase> cases = {
        {"an administrator cannot hit", [](AttackResolutionTest& t) { t.O(kAttacker).Authority = 2; }, kTarget, 0,
         nullptr},
        {"an administrator cannot be hit", [](AttackResolutionTest& t) { t.O(kTarget).Authority = 2; }, kTarget, 0,
         nullptr},
        {"a macro does not hit its own party",
         [](AttackResolutionTest& t) {
             t.O(kAttacker).MacroActive = 1;
             t.O(kAttacker).PartyNumber = t.O(kTarget).PartyNumber = 2;
         },
         kTarget, 0,
         "[Macro used] Not the same party attack [Striker][Striker], class: 1, skill: -1, [Victim][Victim]"},
        {"a macro does not hit its own user",
         [](AttackResolutionTest& t) { t.O(kAttacker).MacroActive = 1; }, kAttacker, 0,
         "[Macro used] Not the same User Self attack [Striker][Striker], class: 1, skill: -1, [Striker][Striker]"},
        {"members of one party do not hit each other",
         [](AttackResolutionTest& t) { t.O(kAttacker).PartyNumber = t.O(kTarget).PartyNumber = 2; }, kTarget, 0,
         nullptr},
        {"an offline-levelling character cannot be hit by a user while the immortal switch is on",
         [](AttackResolutionTest& t) {
             g_CustomAttack.InmortalMode = 1;
             t.O(kTarget).OffLevel = 1;
         },
         kTarget, 0, nullptr},
        {"a bot character cannot be hit", [](AttackResolutionTest& t) { t.O(kTarget).lpUserData->IsBot = 1; },
         kTarget, 0, nullptr},
        {"a target on another map", [](AttackResolutionTest& t) { t.O(kTarget).MapNumber = 1; }, kTarget, 0, nullptr},
        {"the twinkle is reported and refused", [](AttackResolutionTest& t) { t.O(kMonster).Class = 606; }, kMonster,
         0, "[Anti-Hack] [5][Striker][Striker] Attempt to attack Pandora Twinkle"},
        {"a user cannot hit his own summon", [](AttackResolutionTest& t) { t.O(kAttacker).SummonIndex = kMonster; },
         kMonster, 0, nullptr},
        {"a duel without its channel is refused",
         [](AttackResolutionTest& t) {
             t.O(kAttacker).DuelPartner = kTarget;
             t.O(kTarget).DuelPartner = kAttacker;
         },
         kTarget, 0, nullptr},
        {"an attacker on a safe cell without skill, when safe zones block attacks",
         [](AttackResolutionTest& t) {
             gConfigArdo.EnableAttackBlockInSafeZone = 1;
             ASSERT_TRUE(t.MarkSafe(100, 100));
         },
         kMonster, 0, nullptr},
        {"an elf without arrows", [](AttackResolutionTest& t) {
             t.O(kAttacker).Class = 2;
             t.Hold(kAttacker, 0, ItemCode(4, 0));
         },
         kMonster, 0, nullptr},
        {"a closing attacker", [](AttackResolutionTest& t) { t.O(kAttacker).CloseCount = 3; }, kMonster, 0, nullptr},
        {"a target of level 5", [](AttackResolutionTest& t) { t.O(kTarget).Level = 5; }, kTarget, 0, nullptr},
        {"a monster that evades swallows the hit", [](AttackResolutionTest& t) { t.O(kMonster).EvadeCount = 2; },
         kMonster, 1, nullptr},
        {"an imperial guardian gate not yet attackable swallows the hit",
         [](AttackResolutionTest& t) { t.O(kMonster).Class = 524; }, kMonster, 1, nullptr},
        {"the imperial guardian statue swallows the hit while its zone's monsters live",
         [](AttackResolutionTest& t) { t.O(kMonster).Class = 526; }, kMonster, 1, nullptr},
        {"a monster immune to the hit's skill swallows it",
         [](AttackResolutionTest& t) {
             t.O(kMonster).ElementImmuneSkill = 0;
             t.O(kMonster).ElementImmuneSkillTime = 5;
         },
         kMonster, 1, nullptr},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fresh players and monster for each case.
        for (int index : {kAttacker, kTarget})
        {
            OBJECT_DATA& o = O(index);
            Figures(o);
            o.Authority = 0;
            o.MacroActive = 0;
            o.PartyNumber = -1;
            o.DuelPartner = -1;
            o.SummonIndex = -1;
            o.MapNumber = 0;
            o.CloseCount = -1;
            o.lpUserData->IsBot = 0;
            o.OffLevel = 0;
            o.AutoAttackOn = 0;
            o.pInventory[0].Clear();
        }
        g_CustomAttack.InmortalMode = 0;
        O(kAttacker).DamageRightMin = O(kAttacker).DamageRightMax = 50;
        O(kMonster).Class = 30;
        O(kMonster).EvadeCount = 0;
        O(kMonster).ElementImmuneSkillTime = 0;
        O(kMonster).Life = 5000;
        gConfigArdo.EnableAttackBlockInSafeZone = 0;
        ASSERT_TRUE(LoadOpenTerrain(MapC[0], 0));
        const double life = O(c.target).Life;
        lines_.clear();
        sent_.clear();
        c.set(*this);
        EXPECT_EQ(Hit(kAttacker, c.target), c.result);
        EXPECT_TRUE(Damage(kAttacker).empty());
        EXPECT_DOUBLE_EQ(O(c.target).Life, life);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logged(c.log)) << c.log;
        }
    }
}

TEST_F(AttackResolutionTest, AnInvincibleMonsterShowsAHitOfNothing)
{
    O(kMonster).ElementInvincibleTime = 4;
    EXPECT_EQ(Hit(kAttacker, kMonster), 1);
    const std::vector<Bytes> frames = Damage(kAttacker);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(DamageOf(frames[0]), 0);
    EXPECT_EQ(KindOf(frames[0]), 32);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0);
}

TEST_F(AttackResolutionTest, TheBossArenaOfMap112)
{
    ASSERT_TRUE(LoadOpenTerrain(MapC[112], 112));
    for (int index : {kAttacker, kMonster})
        O(index).MapNumber = 112;
    O(kMonster).X = 30;
    O(kMonster).Y = 120;
    O(kAttacker).X = 10; // outside the box x 20-48, y 106-140
    O(kAttacker).Y = 120;
    EXPECT_EQ(Hit(kAttacker, kMonster), 1); // the zone is closed
    g_FereaBossZone.ZoneState = 1;
    EXPECT_EQ(Hit(kAttacker, kMonster), 0);
    O(kAttacker).X = 29;
    EXPECT_EQ(Hit(kAttacker, kMonster), 1);
}

TEST_F(AttackResolutionTest, TheAntiRefreshWaitAfterAKnockBack)
{
    gConfigArdo.EnableAntiRefCheckTime = 1;
    gConfigArdo.AntiRefCheckTimeMSEC = 500;
    O(kAttacker).lpUserData->KnockBackTick = tick_;
    Advance(100);
    EXPECT_EQ(Hit(kAttacker, kMonster), 0);
    EXPECT_EQ(Hit(kAttacker, kMonster, 30, 1), 1); // a follow-up hit is not held back
    Advance(500);
    EXPECT_EQ(Hit(kAttacker, kMonster, 30), 1);
}

TEST_F(AttackResolutionTest, TheDefenceSkillHalvesTheHitsTakenUntilItsTimeIsOut)
{
    // The target: a knight with the defence skill in his list and a shield that carries it.
    const CMagicDamage table = gMagicDamage;
    gMagicDamage = CMagicDamage{};
    gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="18" Name="Defence" Damage="0" ManaUsage="30" Distance="0" DarkKnight="1"/>
</SkillList>
)"));
    OBJECT_DATA& knight = O(kTarget);
    knight.Mana = knight.MaxMana = 100;
    knight.lpUserData->AccountUnlocked = 1;
    knight.Magic[0].Fill(18, 0);
    Hold(kTarget, 1, 6 * 512 + 4).m_SkillFlag = 1;
    const Bytes whole = HitUntilDamage(kAttacker, kTarget);
    ASSERT_FALSE(whole.empty());

    // He casts it on himself: everyone in sight sees action 18, and the next hit on him is half.
    sent_.clear();
    // C1 07 19: 3 target high | 4 skill high | 5 target low | 6 skill low.
    const Bytes cast = {0xC1, 0x07, 0x19, static_cast<uint8_t>(kTarget >> 8), 0, static_cast<uint8_t>(kTarget & 0xFF),
                        18};
    CGMagicAttack(cast.data(), static_cast<int>(cast.size()), kTarget);
    const Bytes shown = {0xC1, 0x09, 0x18, static_cast<uint8_t>(kTarget >> 8), static_cast<uint8_t>(kTarget & 0xFF),
                         0, 18, static_cast<uint8_t>(kTarget >> 8), static_cast<uint8_t>(kTarget & 0xFF)};
    EXPECT_EQ(SentTo(kAttacker, 0x18), std::vector<Bytes>{shown}) << "the attacker sees the defence";
    // The damage message shows the hit twice: 16 bits at 5 (high byte first) and 32 bits at 12.
    const auto damage = [](const Bytes& f) { return std::make_pair((f[5] << 8) | f[6], DamageOf(f)); };
    const int half = DamageOf(whole) / 2;
    EXPECT_EQ(damage(HitUntilDamage(kAttacker, kTarget)), std::make_pair(half, half));

    // Four seconds on, the object tick ends it: the whole hit again.
    Advance(4000);
    gObjTick();
    EXPECT_EQ(damage(HitUntilDamage(kAttacker, kTarget)), damage(whole));
    gMagicDamage = table;
}

TEST_F(AttackResolutionTest, AMonsterRemembersTheUserWhoHitItAsItsSecondTarget)
{
    // Kundun (class 275) names, in its status log, the user it remembers.
    O(kMonster).Class = 275;
    const int logSave = g_KundunEvent.LogSaveTime;
    g_KundunEvent.LogSaveTime = 1;
    KundunHpRefill(kMonster, 0);
    EXPECT_FALSE(Logged("[KUNDUN][Attacker Info]")) << "nobody hit it yet";
    ASSERT_TRUE(RequestUntil(kMonster, kAttacker, 20, [](const Bytes& f) { return DamageOf(f) > 0; }));
    KundunHpRefill(kMonster, 0);
    EXPECT_TRUE(Logged("[KUNDUN][Attacker Info] [" + std::string(O(kAttacker).AccountID) + "][Striker] HP:"));
    g_KundunEvent.LogSaveTime = logSave;
}

TEST_F(AttackResolutionTest, PresetDamage)
{
    // Dealt as it stands, marked as preset damage.
    EXPECT_EQ(Hit(kAttacker, kTarget, 100), 1);
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 900.0);
    ASSERT_EQ(Damage(kTarget).size(), 1u);
    EXPECT_EQ(DamageOf(Damage(kTarget)[0]), 100);
    EXPECT_EQ(KindOf(Damage(kTarget)[0]), DAMAGE_FLAG_PRESET);

    // A negative preset damage deals nothing and shows only the hit of nothing.
    sent_.clear();
    EXPECT_EQ(Hit(kAttacker, kTarget, -5), 1);
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 900.0);
    ASSERT_EQ(Damage(kTarget).size(), 1u);
    EXPECT_EQ(DamageOf(Damage(kTarget)[0]), 0);

    // A monster hurt only by elements takes nothing of a computed hit.
    sent_.clear();
    O(kMonster).ElementValues[0] = 2;
    EXPECT_EQ(Hit(kAttacker, kMonster), 1);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0);
}

TEST_F(AttackResolutionTest, TheIllusionSummonTakesAboutAThirdOfTheHits)
{
    OBJECT_DATA& summon = O(kOtherMonster);
    summon.Class = 707;
    summon.SummonIndex = kTarget;
    O(kTarget).SummonIndex = kOtherMonster;
    summon.BlockRate = 0;
    summon.MaxLife = summon.Life = 1e9; // it must outlive every hit
    O(kTarget).MaxLife = O(kTarget).Life = 1e9; // so must the user: a dead target is no longer attackable
    int intercepted = 0;
    const int attacks = 600;
    for (int i = 0; i < attacks; ++i)
    {
        sent_.clear();
        const double before = summon.Life;
        Hit(kAttacker, kTarget);
        const std::vector<Bytes> frames = Damage(kTarget);
        if (!frames.empty() && KindOf(frames[0]) == DAMAGE_FLAG_SHIELD_ABSORBED && DamageOf(frames[0]) == 0)
        {
            ++intercepted;
            EXPECT_LT(summon.Life, before); // the summon took the hit instead
        }
    }
    EXPECT_NEAR(static_cast<double>(intercepted) / attacks, 0.3, 0.06);
    EXPECT_EQ(summon.TargetNumber, kAttacker); // the summon turns on the attacker
}

TEST_F(AttackResolutionTest, TheAttackRequestReachesTheTarget)
{
    // The normal attack request of the client: the action is shown, then the hit is resolved and shown to both.
    O(kAttacker).AttackIntervalMs = 0;
    ASSERT_TRUE(RequestUntil(kTarget, kTarget, 50, [](const Bytes& f) { return DamageOf(f) == 40; }));
    EXPECT_EQ(Damage(kAttacker), Damage(kTarget));
}

// During the siege the defenders open and close a castle gate by its lever; an open gate cannot be struck,
// a closed one can. Both acts are client frames: the lever's request and the attack request.
TEST_F(AttackResolutionTest, AGateTheDefendersOpenedCannotBeStruckDuringTheSiege)
{
    constexpr int kGateKey = 0x4321;
    const int savedState = g_CastleSiege.State;
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE;
    OBJECT_DATA& gate = O(kMonster);
    gate.Class = 277;
    gate.CsNpcType = 1;
    gate.CsNpcKey = kGateKey;
    _CS_NPC_DATA record;
    record.bNPC_USED = 1;
    record.iNPC_NUM = 277;
    record.iNPC_OBJECT = kMonster;
    record.iNPC_STAGE = 2;
    record.iNPC_KEY = kGateKey;
    g_CastleSiege.NpcRecords = {record};
    O(kTarget).CastleSide = 1;   // the defender at the lever
    O(kAttacker).CastleSide = 2; // an attacker
    O(kAttacker).AttackIntervalMs = 0;
    const auto lever = [&](uint8_t operation) {
        sent_.clear();
        const Bytes request = {0xC1, 0x07, 0xB2, 0x12, operation, 0, static_cast<uint8_t>(kMonster)};
        ProtocolCore(request[2], request.data(), static_cast<int>(request.size()), kTarget, 0);
        return SentTo(kTarget, 0xB2, 0x12);
    };
    const auto strikes = [&] {
        return RequestUntil(kMonster, kAttacker, 20, [](const Bytes& f) { return TargetOf(f) == kMonster; });
    };

    EXPECT_EQ(lever(1), std::vector<Bytes>{(Bytes{0xC1, 0x08, 0xB2, 0x12, 1, 1, 0, kMonster})});
    EXPECT_FALSE(strikes()) << "an open gate is no target: not even a miss is shown";
    EXPECT_DOUBLE_EQ(gate.Life, 5000.0);

    EXPECT_EQ(lever(0), std::vector<Bytes>{(Bytes{0xC1, 0x08, 0xB2, 0x12, 1, 0, 0, kMonster})});
    ASSERT_TRUE(RequestUntil(kMonster, kAttacker, 50, [](const Bytes& f) { return DamageOf(f) > 0; }));
    // The siege's own rules keep a gate's damage small; the message tells the life it lost.
    const auto damage = static_cast<uint8_t>(5000.0 - gate.Life);
    ASSERT_GT(damage, 0);
    EXPECT_EQ(Damage(kAttacker).back(), (Bytes{0xC1, 0x14, 0xDF, 0, kMonster, 0, damage, 0, 0, 0, 0, 0, damage, 0,
                                               0, 0, 0, 0, 0, 0}));

    g_CastleSiege.NpcRecords.clear();
    g_CastleSiege.State = savedState;
}

// Map 97 is the survival battle's: players there fight while that battle plays, whatever the devil square
// tournament (on map 102) is doing.
TEST_F(AttackResolutionTest, OnMap97PlayersFightOnlyWhileTheSurvivalBattlePlays)
{
    ASSERT_TRUE(LoadOpenTerrain(MapC[97], 97));
    struct Case
    {
        const char* what;
        int survival; // the survival battle's state
        uint8_t tournament;
        bool hits;
    };
    const Case cases[] = {
        {"neither plays", CC_STATE_CLOSED, DSF_STATE_NONE, false},
        {"only the tournament plays", CC_STATE_CLOSED, DSF_STATE_PLAYING, false},
        {"the survival battle plays", CC_STATE_PLAYING, DSF_STATE_NONE, true},
    };
    const int survival = g_ChaosCastleFinal.Arena().State;
    const int minPlayer = g_ChaosCastleFinal.MinPlayer;
    const uint8_t tournament = g_DevilSquareFinal.State;
    g_ChaosCastleFinal.MinPlayer = 0; // the battle plays with the two on the map, entered or not
    O(kAttacker).AttackIntervalMs = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int index : {kAttacker, kTarget})
        {
            O(index).MapNumber = 97;
            O(index).Life = 1000.0;
        }
        g_ChaosCastleFinal.Arena().State = CC_STATE_CLOSED;
        if (c.survival == CC_STATE_PLAYING)
            g_ChaosCastleFinal.SetState(CC_STATE_PLAYING);
        ASSERT_EQ(g_ChaosCastleFinal.GetCurrentState(), c.survival);
        g_DevilSquareFinal.State = c.tournament;
        const bool hit = RequestUntil(kTarget, kTarget, 30, [](const Bytes& f) { return DamageOf(f) > 0; });
        EXPECT_EQ(hit, c.hits);
        if (hit)
        {
            // 50 less the defence of 10, halved between players on the castle maps.
            const Bytes expected = {0xC1, 0x14, 0xDF, 0, static_cast<uint8_t>(kTarget), 0, 20, 0, 0, 0, 0, 0,
                                    20, 0, 0, 0, 0, 0, 0, 0};
            EXPECT_EQ(Damage(kTarget).back(), expected);
        }
        else
        {
            EXPECT_TRUE(Damage(kTarget).empty());
            EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0);
        }
    }
    g_ChaosCastleFinal.Arena().State = survival;
    g_ChaosCastleFinal.MinPlayer = minPlayer;
    g_DevilSquareFinal.State = tournament;
}

TEST_F(AttackResolutionTest, APlainAttackFromAfarIsRefusedWhereTheAttackAreaRuleRefusesIt)
{
    // The rule gives a plain attack no reach of its own: a target the attacker sees is in reach; one it does not
    // see, or one on another map, is logged, and refused only while the packet checks refuse
    // (IsIgnorePacketHackDetect 1).
    struct Case
    {
        const char* name;
        int x;
        int y;
        bool inView;
        int map;
        int32_t packetChecks;
        bool hit;
        bool logged;
    };
    const Case cases[] = {
        {"two cells away", 102, 100, true, 0, 1, true, false},
        {"twelve cells away, in view", 112, 100, true, 0, 1, true, false},
        {"out of view, checks off", 100, 101, false, 0, 0, true, true},
        {"out of view, checks on", 100, 101, false, 0, 1, false, true},
        {"on another map", 100, 101, true, 1, 0, false, false},
    };
    OBJECT_DATA& a = O(kAttacker);
    a.AttackIntervalMs = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lines_.clear();
        gIsIgnorePacketHackDetect = c.packetChecks;
        OBJECT_DATA& m = Foe(kMonster, c.x, c.y);
        m.MapNumber = static_cast<uint16_t>(c.map);
        for (VIEWPORT_ENTRY* list : {a.SightList, a.WatcherList})
            for (int i = 0; i < MAX_VIEWPORT; ++i)
                if (list[i].index == kMonster)
                    list[i] = VIEWPORT_ENTRY{};
        if (c.inView)
            Sees(kMonster, kAttacker);
        const bool hit = RequestUntil(kMonster, kAttacker, 30, [](const Bytes& f) { return DamageOf(f) > 0; });
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(m.Life < m.MaxLife, c.hit);
        EXPECT_EQ(Logged("[Striker][Striker] Try Attack In Not Attack Area ("), c.logged);
    }
    gIsIgnorePacketHackDetect = 0;
}

TEST_F(AttackResolutionTest, ReturnedDamageComesBackAsAPresetHit)
{
    // Message 12 from the target: the object that got it strikes the sender with the carried damage.
    gObjUserMessageProc(&O(kTarget), 12, kAttacker, 70);
    EXPECT_DOUBLE_EQ(O(kAttacker).Life, 930.0);
    // Message 10 only while the object reflects damage.
    gObjUserMessageProc(&O(kTarget), 10, kAttacker, 70);
    EXPECT_DOUBLE_EQ(O(kAttacker).Life, 930.0);
    O(kTarget).DamageReflect = 20;
    gObjUserMessageProc(&O(kTarget), 10, kAttacker, 70);
    EXPECT_DOUBLE_EQ(O(kAttacker).Life, 860.0);
}

namespace
{
// A grow lancer with the circle shield and the master chance buff 703 in his list, the skill script giving the
// circle shield the test's rate, and a target with stamina to lose.
class CircleShieldTest : public AttackResolutionTest
{
public:
    static constexpr int kShieldValue = 15; // the script's buff value: effect 89's total

    void SetUp() override
    {
        AttackResolutionTest::SetUp();
        table_ = gMagicDamage;
        gMagicDamage = CMagicDamage{};
        gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="272" Name="Circle shield" Damage="0" Distance="0" GrowLancer="1"/>
  <Skill Index="703" Name="Chance buff" Damage="703" Distance="0" UseType="3" Rank="1" GrowLancer="3"/>
</SkillList>
)"));
        LoadBuffTable({216, 221});
        gMasterLevelSkillTreeSystem.ResetForTest(20);
        OBJECT_DATA& k = O(kAttacker);
        k.Class = 7;
        k.ChangeUp = 2;
        k.Mana = k.MaxMana = 100;
        k.Magic[0].Fill(272, 0);
        O(kTarget).BP = O(kTarget).MaxBP = 100;
    }
    void TearDown() override
    {
        gMasterLevelSkillTreeSystem.ResetForTest(0);
        gMagicDamage = table_;
        AttackResolutionTest::TearDown();
    }
    void ShieldRate(int rate)
    {
        const std::string script = "function GrowLancerCircleShield(strength, dexterity, energy) return " +
                                   std::to_string(kShieldValue) + ", " + std::to_string(rate) + ", 60 end";
        ASSERT_TRUE(CObjUseSkill::SkillScript().DoFile(dir_.Write("RegularSkillCalc.lua", script)));
    }
    // The lancer's client asks for the skill on himself.
    void Cast(int skill)
    {
        Advance(1000);
        const Bytes cast = {0xC1, 0x07, 0x19, static_cast<uint8_t>(kAttacker >> 8), static_cast<uint8_t>(skill >> 8),
                            static_cast<uint8_t>(kAttacker & 0xFF), static_cast<uint8_t>(skill)};
        CGMagicAttack(cast.data(), static_cast<int>(cast.size()), kAttacker);
    }

    CMagicDamage table_;
};
} // namespace

// The circle shield rolls its own rate for the stamina it drains; beside the master chance buff the greater
// chance rolls. A drain takes the shield's value twice.
TEST_F(CircleShieldTest, TheCircleShieldDrainsItsTargetsStaminaAtItsOwnRate)
{
    struct Case
    {
        const char* name;
        int shieldRate;  // the script's rate for skill 272
        int masterValue; // the value of skill 703 at its level (its chance is that + 10); -1: not cast
        int bpLost;
    };
    const Case cases[] = {
        {"a sure shield rate drains twice the shield's value", 100, -1, 2 * kShieldValue},
        {"a shield rate of 0 drains nothing", 0, -1, 0},
        {"a sure master chance beside a shield rate of 0", 0, 90, 2 * kShieldValue},
        {"a sure shield rate beside a master chance of 10", 100, 0, 2 * kShieldValue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ShieldRate(c.shieldRate);
        Cast(272);
        ASSERT_TRUE(gObjHasBuffEffect(&O(kAttacker), 216));
        if (c.masterValue >= 0)
        {
            gMasterLevelSkillTreeSystem.SetValueRowForTest(703, 0, {static_cast<float>(c.masterValue)});
            O(kAttacker).Magic[1].Fill(703, 1);
            Cast(703);
            ASSERT_TRUE(gObjHasBuffEffect(&O(kAttacker), 221));
        }
        ASSERT_FALSE(HitUntilDamage(kAttacker, kTarget).empty());
        EXPECT_EQ(O(kTarget).BP, 100 - c.bpLost);
    }
}
