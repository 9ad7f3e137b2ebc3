// A lord's fire scream and a chaos castle, through the dispatcher and the castle's own clock: two players
// enter castle 1 with their arena mails, the battle places its monster, and the lord's cast and multi-target hit
// on it explode. The splash strikes the player of the same castle beside the monster; outside any castle it
// spares the player beside its target while it strikes the monster there.
#include "tests/world/combat/attack_fixture.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "world/data/monsters/monster_attr.h"
#include "world/data/skills/magic_damage.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/gate.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_state.h"
#include "world/objects/skill_lists.h"
#include "world/skills/skill_addition_info.h"

#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kFireScream = 78;
constexpr int kCastleMap = 18;
constexpr int kCastleMonster = 162;
constexpr int kArenaMail = ItemCode(13, 29);
constexpr int kBag = 12;

// Castle 1 for knights and lords from level 15, opening at 20:00 with a minute of waiting.
const char* kCastleSettings = R"(<ChaosCastle Enable="1" MinPlayer="2">
  <Time StartIn="1" Duration="2" TownSpawn="1" />
  <EventSchedule><Start Hour="20" Minute="0" /></EventSchedule>
  <RewardExpSettings><Castle Level="0" Multiplier="1.0" /></RewardExpSettings>
  <EntryLevel>
    <Class Type="1"><Entry Level="0" MinLevel="15" MaxLevel="MAX" /></Class>
    <Class Type="4"><Entry Level="0" MinLevel="15" MaxLevel="MAX" /></Class>
  </EntryLevel>
</ChaosCastle>)";
// One monster of castle 1, beside the castle's entry cells.
const char* kCastleMonsters = R"(<ChaosCastle><Castle Level="0">
  <Monster Index="162" MapNumber="18" Distance="0" StartX="35" StartY="91" Dir="0" />
</Castle></ChaosCastle>)";
const char* kMonsterList = R"(<MonsterList><Monster Index="162" Name="Castle Guard" Level="40" HP="5000" MP="10"
  DamageMin="20" DamageMax="30" Defense="5" MagicDefense="1" AttackRate="500" BlockRate="10" MoveRange="0"
  AttackType="0" AttackRange="1" ViewRange="0" MoveSpeed="400" AttackSpeed="1000" RegenTime="10"
  Attribute="0" /></MonsterList>)";
// Gate 82, castle 1's entry: a few cells around the monster's.
const char* kGates = R"(<GateSettings><Gate Index="82" Flag="1" MapNumber="18" StartX="34" StartY="90" EndX="36"
  EndY="92" Target="0" Direction="0" MinLevel="0" /></GateSettings>)";

// What the test changes of the world's chaos castle, put back afterwards.
struct CastleSettingsSnapshot
{
    CastleSettingsSnapshot()
        : enable(g_ChaosCastle.Enable), startIn(g_ChaosCastle.StartIn), duration(g_ChaosCastle.Duration),
          townSpawn(g_ChaosCastle.TownSpawn), minPlayer(g_ChaosCastle.MinPlayer), spotCount(g_ChaosCastle.SpotCount),
          spots(g_ChaosCastle.Spots), times(g_ChaosCastle.m_vtChaosCastleOpenTime)
    {
        std::memcpy(entryLevel, g_ChaosCastle.EntryLevel, sizeof(entryLevel));
        for (int castle = 0; castle < CHAOS_CASTLE_COUNT; ++castle)
            factors[castle] = g_ChaosCastle.Castle(castle).ExpMultiplier;
    }
    void Restore() const
    {
        CChaosCastle& c = g_ChaosCastle;
        c.Enable = enable;
        c.StartIn = startIn;
        c.Duration = duration;
        c.TownSpawn = townSpawn;
        c.MinPlayer = minPlayer;
        c.SpotCount = spotCount;
        c.Spots = spots;
        c.m_vtChaosCastleOpenTime = times;
        std::memcpy(c.EntryLevel, entryLevel, sizeof(entryLevel));
        for (int castle = 0; castle < CHAOS_CASTLE_COUNT; ++castle)
        {
            c.Castle(castle).ExpMultiplier = factors[castle];
            c.Castle(castle).State = CC_STATE_NONE;
        }
    }

    int32_t enable, startIn, duration, townSpawn, minPlayer;
    std::array<int32_t, CHAOS_CASTLE_COUNT> spotCount;
    std::array<std::array<ChaosCastleMonsterSpot, CHAOS_ARENA_SPOTS>, CHAOS_CASTLE_COUNT> spots;
    std::vector<ChaosCastleOpenTime> times;
    ChaosCastleEntryLevel entryLevel[CHAOS_CASTLE_CLASSES][CHAOS_CASTLE_COUNT] = {};
    float factors[CHAOS_CASTLE_COUNT] = {};
};

class ChaosCastleSplashTest : public AttackFixture
{
public:
    static constexpr int kLord = kAttacker;
    static constexpr int kKnight = kTarget;

    void SetUp() override
    {
        AttackFixture::SetUp();
        magic_ = std::make_unique<CMagicDamage>(gMagicDamage);
        gMagicDamage = CMagicDamage{};
        gMagicDamage.LoadSkillTable(combattest::SampleData("Character/Skills/SkillList.xml"));
        addition_ = gSkillAdditionInfo;
        gSkillAdditionInfo.FireScreamExplosionRate = 10000; // every blow explodes
        gSkillAdditionInfo.FireScreamExplosionAttackDistance = 2;
        // The skill's damage factors as the sample ValdorSkill.ini gives them: (strength / 10 + 50) / 100.
        gConfigArdo.DarkLordSkill.FireScream = 10;
        gConfigArdo.DarkLordSkill.FireScreamMult = 100;
        castle_.emplace();
        gConfigread.ServerTypeEventSwitches[gConfigread.ServerType][EVENT_SWITCH_CHAOS_CASTLE] = 1;
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[kCastleMap], dir_, kCastleMap, "castle.att"));
        g_MapServerManager.LoadData(
            dir_.Write("MapServerInfo.xml", "<MapServer><ServerList><Server Code=\"" +
                                                std::to_string(gConfigread.ServerCode) +
                                                "\" Group=\"0\" Initiation=\"1\" IP=\"127.0.0.1\" Port=\"55901\" />"
                                                "</ServerList><ServerMapping /></MapServer>")
                .c_str());
        gGateC.Load(dir_.Write("GateSettings.xml", kGates).c_str());
        gMAttr.LoadMonsterList(dir_.Write("MonsterList.xml", kMonsterList));
        g_ChaosCastle.LoadEventSettings(dir_.Write("ChaosCastle.xml", kCastleSettings));
        g_ChaosCastle.LoadMonsterSetBase(dir_.Write("ChaosCastle_Monster.xml", kCastleMonsters));
        SetClock(platform::MakeLocalTime(2026, 12, 26, 19, 59, 50));

        OBJECT_DATA& lord = O(kLord);
        lord.Class = 4;
        lord.Mana = lord.MaxMana = 1000;
        lord.BP = lord.MaxBP = 1000;
        ASSERT_GE(gObjMagicAdd(&lord, kFireScream, 0), 0);
        for (int index : {kLord, kKnight})
        {
            O(index).Money = 30000;
            Hold(index, kBag, kArenaMail);
        }
        Advance(60000);
        sent_.clear();
    }
    void TearDown() override
    {
        g_ChaosCastle.SetState(0, CC_STATE_CLOSED); // the castle's own close frees its slots and its monster
        castle_->Restore();
        gGateC.Load(dir_.Write("NoGates.xml", "<GateSettings />").c_str());
        ResetMapServerTable();
        platform::SetTimeForTest(std::nullopt);
        static_cast<SkillAdditionSettings&>(gSkillAdditionInfo) = addition_;
        gMagicDamage = *magic_;
        AttackFixture::TearDown();
    }

    void SetClock(std::time_t t)
    {
        clock_ = t;
        platform::SetTimeForTest(clock_);
    }
    // Seconds of wall clock and ticks, the castle's timer running every 100 ms as the server's does, and the
    // objects' state pass (the place after a map change, sight) once a second.
    void Seconds(int seconds)
    {
        for (int s = 0; s < seconds; ++s)
        {
            SetClock(clock_ + 1);
            for (int t = 0; t < 10; ++t)
            {
                Advance(100);
                g_ChaosCastle.Run();
            }
            gObjStateTimerPass();
        }
    }

    void Dispatch(int index, const Bytes& frame, bool enciphered = false)
    {
        const int length = static_cast<int>(frame.size()) - (enciphered ? 2 : 0);
        ProtocolCore(frame[2], frame.data(), length, index, enciphered ? 1 : 0);
    }
    // The storage answer EF FB with no entries today, then the entry request with the mail of the bag.
    void Enter(int index)
    {
        Bytes counts(28, 0);
        counts[0] = 0xC1;
        counts[1] = 28;
        counts[2] = 0xEF;
        counts[3] = 0xFB;
        std::memcpy(&counts[4], O(index).Name, std::strlen(O(index).Name));
        std::memcpy(&counts[16], &index, 4);
        g_EventMapPointIntegration.DGAnsEventMapEnterCount(counts.data(), static_cast<int>(counts.size()));
        sent_.clear();
        Dispatch(index, C1(0xAF, 0x01, {0, kBag}));
        ASSERT_EQ(SentTo(index, 0xAF, 0x01), std::vector<Bytes>{Bytes({0xC1, 0x05, 0xAF, 0x01, 0})});
        ASSERT_EQ(O(index).MapNumber, kCastleMap);
        Dispatch(index, C1(0xF3, 0x12)); // the client loaded the castle's map
    }
    // The lord's fire scream at the target: the cast, then the multi-target hit naming it; the damage it dealt.
    int Scream(int target)
    {
        const OBJECT_DATA& t = O(target);
        Advance(1000); // past the cast-speed guard
        Dispatch(kLord,
                 C1(0x1E, -1,
                    {static_cast<uint8_t>(t.X), 0, static_cast<uint8_t>(t.Y), kFireScream, 0,
                     static_cast<uint8_t>(target >> 8), 0, static_cast<uint8_t>(target), 0, 0}),
                 true);
        sent_.clear();
        Dispatch(kLord, C1(0xD3, -1,
                           {0, 1, kFireScream, 100, 0, 100, static_cast<uint8_t>(target >> 8), 0,
                            static_cast<uint8_t>(target)}));
        const std::vector<Bytes> blow = Damage(kLord);
        EXPECT_EQ(blow.size(), 1u);
        return blow.empty() ? 0 : DamageOf(blow[0]);
    }
    // The splash falls due 100 ms after the blow; the damage frames sent meanwhile.
    void SplashFalls()
    {
        sent_.clear();
        Advance(101);
        gObjProcessMessages(&O(kLord));
    }
    // The damage frame C1 14 DF of a splash of v on the object, as the lord and a struck player receive it.
    static Bytes SplashFrame(int target, int v)
    {
        return {0xC1, 0x14, 0xDF, static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target),
                static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0, 0, 0, 0, 0, static_cast<uint8_t>(v),
                static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24), 0, 0,
                0, 0};
    }

    std::unique_ptr<CMagicDamage> magic_;
    SkillAdditionSettings addition_;
    std::optional<CastleSettingsSnapshot> castle_;
    std::time_t clock_ = 0;
};
} // namespace

TEST_F(ChaosCastleSplashTest, TheSplashReachesThePlayersOfTheTargetsCastleOnly)
{
    // Outside any castle: the monster beside the target is struck, the knight beside it is not.
    gObjStateTimerPass(); // what each one sees
    const int outside = Scream(kMonster);
    ASSERT_GE(outside, 10);
    SplashFalls();
    const int v = outside / 10;
    EXPECT_EQ(SentTo(kLord, 0xDF), (std::vector<Bytes>{SplashFrame(kMonster, v), SplashFrame(kOtherMonster, v)}));
    EXPECT_TRUE(SentTo(kKnight, 0xDF).empty());
    EXPECT_EQ(O(kKnight).Life, O(kKnight).MaxLife);

    // Both enter castle 1; at 20:00 its waiting begins, a minute later the battle places its monster.
    g_ChaosCastle.Init();
    Seconds(1);
    ASSERT_EQ(g_ChaosCastle.Castle(0).EntryOpen, 1);
    Enter(kLord);
    Enter(kKnight);
    Seconds(71);
    ASSERT_EQ(g_ChaosCastle.Castle(0).BattleStarted, 1);
    std::vector<int> placed;
    for (int i = 0; i < ObjectFirstUserIndex(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == kCastleMap && gObj[i].Class == kCastleMonster)
            placed.push_back(i);
    ASSERT_EQ(placed.size(), 1u);
    const int guard = placed[0];

    const int inside = Scream(guard);
    ASSERT_GE(inside, 10);
    SplashFalls();
    const int w = inside / 10;
    // Between two players in a castle the damage shown is halved (no shield system); the life lost is the whole.
    const Bytes knight = SplashFrame(kKnight, w / 2);
    EXPECT_EQ(SentTo(kKnight, 0xDF), std::vector<Bytes>{knight});
    EXPECT_EQ(SentTo(kLord, 0xDF), (std::vector<Bytes>{knight, SplashFrame(guard, w)}));
    EXPECT_EQ(O(kKnight).Life, O(kKnight).MaxLife - w);
}
