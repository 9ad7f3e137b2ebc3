#pragma once
// A small field for the skill routines: a caster on map 0 with a seen-by list the test lays out, room for a
// dozen monsters, the caster's queued hits readable, the hits it struck counted by their damage messages, and
// the random sequence seeded where a test needs to know it.
#include "skills_fixture.h"
#include "platform/crt_random.h"
#include "world/base/lua_host.h"
#include "tests/world/world_state_restore.h"
#include "world/data/object_message.h"
#include "world/data/object_table.h"
#include "world/skills/skill_routines.h"
#include "world/skills/skill_use.h"
#include "world/wire/client/party.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace skilltest
{
// The skills of the routine tests: their reach (Distance) is what the routines read.
inline const char* kRoutineSkills = R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="0" Name="Plain" Damage="5" Distance="1"/>
  <Skill Index="16" Name="Mana ward" Damage="0" Distance="6"/>
  <Skill Index="26" Name="Heal" Damage="0" Distance="6"/>
  <Skill Index="27" Name="Guard" Damage="0" Distance="6"/>
  <Skill Index="28" Name="Might" Damage="0" Distance="6"/>
  <Skill Index="33" Name="Summon" Damage="0" Distance="0"/>
  <Skill Index="38" Name="Cloud" Damage="40" Distance="6"/>
  <Skill Index="39" Name="Blast" Damage="40" Distance="2"/>
  <Skill Index="40" Name="Nova" Damage="50" Distance="3"/>
  <Skill Index="41" Name="Whirl" Damage="30" Distance="2"/>
  <Skill Index="42" Name="Rend" Damage="30" Distance="2"/>
  <Skill Index="43" Name="Frustum" Damage="30" Distance="3"/>
  <Skill Index="48" Name="Life" Damage="0" Distance="0"/>
  <Skill Index="55" Name="Wound" Damage="10" Distance="4"/>
  <Skill Index="60" Name="Spear" Damage="30" Distance="4"/>
  <Skill Index="61" Name="Burst" Damage="30" Distance="4"/>
  <Skill Index="64" Name="Critical" Damage="0" Distance="0"/>
  <Skill Index="65" Name="Spark" Damage="30" Distance="8"/>
  <Skill Index="67" Name="Castle stun" Damage="0" Distance="4"/>
  <Skill Index="69" Name="Castle mana" Damage="0" Distance="0"/>
  <Skill Index="70" Name="Cloak" Damage="0" Distance="3"/>
  <Skill Index="76" Name="Five" Damage="30" Distance="5"/>
  <Skill Index="77" Name="Arrows" Damage="0" Distance="0"/>
  <Skill Index="78" Name="Scream" Damage="30" Distance="6"/>
  <Skill Index="200" Name="Kin" Damage="0" Distance="0"/>
  <Skill Index="215" Name="Chain" Damage="30" Distance="6"/>
  <Skill Index="219" Name="Sleep" Damage="0" Distance="6"/>
  <Skill Index="221" Name="Weakness" Damage="0" Distance="6"/>
  <Skill Index="225" Name="Pulse" Damage="30" Distance="6"/>
  <Skill Index="234" Name="Shield" Damage="0" Distance="6"/>
  <Skill Index="237" Name="Point" Damage="30" Distance="6"/>
  <Skill Index="260" Name="Barrage" Damage="30" Distance="3"/>
  <Skill Index="261" Name="Barrage two" Damage="30" Distance="3"/>
  <Skill Index="263" Name="Marks" Damage="30" Distance="5"/>
  <Skill Index="264" Name="Roar" Damage="30" Distance="6"/>
  <Skill Index="273" Name="Obsidian" Damage="0" Distance="0"/>
  <Skill Index="274" Name="Lance" Damage="30" Distance="3"/>
  <Skill Index="276" Name="Twin" Damage="30" Distance="3"/>
  <Skill Index="277" Name="Peak" Damage="30" Distance="3"/>
  <Skill Index="279" Name="Ten" Damage="30" Distance="3"/>
  <Skill Index="721" Name="Errtel A" Damage="0" Distance="0"/>
  <Skill Index="722" Name="Errtel B" Damage="0" Distance="0"/>
  <Skill Index="394" Name="Master stun" Damage="394" Distance="6" UseType="3"/>
  <Skill Index="454" Name="Master sleep" Damage="454" Distance="6" UseType="3"/>
  <Skill Index="723" Name="Line" Damage="30" Distance="6"/>
  <Skill Index="724" Name="Ring" Damage="30" Distance="6"/>
  <Skill Index="725" Name="Wide ring" Damage="30" Distance="6"/>
  <Skill Index="727" Name="Single" Damage="30" Distance="6"/>
  <Skill Index="731" Name="Fan" Damage="30" Distance="6"/>
  <Skill Index="735" Name="Band" Damage="30" Distance="6"/>
  <Skill Index="736" Name="Half" Damage="30" Distance="6"/>
  <Skill Index="739" Name="Mark ring" Damage="30" Distance="6"/>
</SkillList>
)";
// The buffs the routines give or read; Type 1 marks the buffs the pentagram skill 721 sweeps away.
inline const char* kRoutineBuffs = R"(<?xml version="1.0"?>
<BuffEffectManager>
  <General>
    <Buff Index="1" EffectType="1" Name="Attack" Type="1"/>
    <Buff Index="2" EffectType="2" Name="Defence" Type="1"/>
    <Buff Index="4" EffectType="4" Name="Mana ward" Type="1"/>
    <Buff Index="5" EffectType="5" Name="Critical" Type="1"/>
    <Buff Index="6" EffectType="6" Name="Infinity arrow" Type="0"/>
    <Buff Index="8" EffectType="8" Name="Life" Type="1"/>
    <Buff Index="9" EffectType="9" Name="Castle mana" Type="0"/>
    <Buff Index="18" EffectType="18" Name="Cloak" Type="0"/>
    <Buff Index="19" EffectType="19" Name="Castle guard" Type="0"/>
    <Buff Index="55" EffectType="55" Name="Poison" Type="0"/>
    <Buff Index="56" EffectType="56" Name="Slow" Type="0"/>
    <Buff Index="58" EffectType="58" Name="Wound" Type="0"/>
    <Buff Index="61" EffectType="61" Name="Stun" Type="0"/>
    <Buff Index="62" EffectType="62" Name="Kept 62" Type="1"/>
    <Buff Index="63" EffectType="63" Name="Guard A" Type="0"/>
    <Buff Index="64" EffectType="64" Name="Guard B" Type="0"/>
    <Buff Index="71" EffectType="71" Name="Reflect" Type="1"/>
    <Buff Index="72" EffectType="72" Name="Sleep" Type="0"/>
    <Buff Index="76" EffectType="76" Name="Barrage mark" Type="0"/>
    <Buff Index="81" EffectType="81" Name="Berserker" Type="1"/>
    <Buff Index="82" EffectType="82" Name="Blessed mind" Type="1"/>
    <Buff Index="86" EffectType="86" Name="Blind" Type="0"/>
    <Buff Index="120" EffectType="120" Name="Kept 120" Type="1"/>
    <Buff Index="129" EffectType="129" Name="Ignore defence" Type="1"/>
    <Buff Index="130" EffectType="130" Name="Health" Type="1"/>
    <Buff Index="131" EffectType="131" Name="Block" Type="1"/>
    <Buff Index="132" EffectType="132" Name="Slow mark" Type="0"/>
    <Buff Index="134" EffectType="134" Name="Stun proof" Type="0"/>
    <Buff Index="150" EffectType="150" Name="Plain type one" Type="1"/>
    <Buff Index="151" EffectType="151" Name="Other type one" Type="1"/>
    <Buff Index="165" EffectType="165" Name="Stun proof two" Type="0"/>
    <Buff Index="216" EffectType="216" Name="Circle shield" Type="1"/>
    <Buff Index="217" EffectType="217" Name="Obsidian" Type="1"/>
    <Buff Index="218" EffectType="218" Name="Wrath" Type="1"/>
    <Buff Index="220" EffectType="220" Name="Obsidian two" Type="1"/>
    <Buff Index="231" EffectType="231" Name="Wave" Type="0"/>
    <Buff Index="244" EffectType="244" Name="Pentagram A" Type="0"/>
    <Buff Index="245" EffectType="245" Name="Pentagram B" Type="0"/>
    <Buff Index="246" EffectType="246" Name="Archangel" Type="1"/>
  </General>
</BuffEffectManager>
)";

// The formulas of the skill script, with figures a test can check.
inline const char* kRoutineScript = R"(
function ElfHeal(targetClass, energy, caster, target) return energy / 10 end
function ElfDefense(targetClass, caster, target, energy) return 40, 60 end
function ElfAttack(targetClass, caster, target, energy) return 30, 60 end
function DarkLordCriticalDamage(command, energy) return 25, 90 end
function SummonerDamageReflect(energy) return 15, 45 end
function SummonerBerserker(energy) return 12, 18, 120 end
function ElfShieldRecovery(energy, level) return 250.7 end
function GrowLancerCircleShield(strength, dexterity, energy) return 33, 40, 75 end
)";
} // namespace skilltest

// The road a routine is called by.
enum class Road
{
    Target,
    Duration,
};

class RoutinesTest : public SkillsTest
{
protected:
    static constexpr int kFieldMonsters = 16;
    static constexpr int kFieldSummons = 2;
    static constexpr int kFieldUsers = 6;
    static constexpr int kCaster = kFieldMonsters + kFieldSummons; // the first user slot
    static_assert(kCaster == 18);
    static constexpr int kFieldTotal = kCaster + kFieldUsers;
    static constexpr int kX = 120;
    static constexpr int kY = 120;

    void SetUp() override
    {
        SkillsTest::SetUp();
        gConfigread.MonsterCount = kFieldMonsters;
        gConfigread.SummonMonsterCount = kFieldSummons;
        gConfigread.PlayerCount = kFieldUsers;
        gConfigread.FirstUserIndex = kCaster;
        gConfigread.TotalObjectCount = kFieldTotal;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        LoadSkills(skilltest::kRoutineSkills);
        LoadBuffs(skilltest::kRoutineBuffs);
        CObjUseSkill::SkillScript().DoFile(dir_.Write("RegularSkillCalc.lua", skilltest::kRoutineScript));
        platform::srand(1);
    }
    void TearDown() override
    {
        gParty.ClearForTest();
        settings_.Restore();
        SkillsTest::TearDown();
    }

    // The caster: a user of the class on (kX, kY) with the skill in slot 0.
    OBJECT_DATA& Caster(int skill, int cls = 0)
    {
        OBJECT_DATA& k = User(kCaster, "Kael", 0, kX, kY);
        k.Class = static_cast<uint16_t>(cls);
        k.Level = 400;
        k.Mana = k.MaxMana = 1000;
        k.Life = k.MaxLife = 500;
        k.BP = k.MaxBP = 100;
        k.Magic[0].Fill(skill, 0);
        return k;
    }
    CMagicInf* Slot() { return &gObj[kCaster].Magic[0]; }

    // A monster on a cell at an offset from the caster, with life to spare.
    OBJECT_DATA& MonsterAt(int index, int dx, int dy, int monsterClass = 30, uint16_t type = OBJ_MONSTER)
    {
        OBJECT_DATA& m = Monster(index, monsterClass, 0, kX + dx, kY + dy, type);
        m.Life = m.MaxLife = 100000;
        m.Level = 10;
        return m;
    }
    // Another user at an offset.
    OBJECT_DATA& UserAt(int index, const char* name, int dx, int dy)
    {
        OBJECT_DATA& u = User(index, name, 0, kX + dx, kY + dy);
        u.Life = u.MaxLife = 1000;
        u.Level = 100;
        return u;
    }

    // The caster's seen-by list: these objects in this order, each with its own kind.
    void Sees(std::initializer_list<int> indexes)
    {
        OBJECT_DATA& k = gObj[kCaster];
        int pos = 0;
        for (int index : indexes)
        {
            const auto kind = static_cast<uint8_t>(gObj[index].Type);
            k.WatcherList[pos++] = VIEWPORT_ENTRY{2, static_cast<int16_t>(index), kind};
        }
    }

    struct Queued
    {
        int code;
        int other;
        int delay;
        int skill;
        int parameter;
        bool operator==(const Queued& o) const
        {
            return code == o.code && other == o.other && delay == o.delay && skill == o.skill &&
                   parameter == o.parameter;
        }
    };
    // The caster's delayed queue in slot order (delay from now).
    std::vector<Queued> DelayedOf(int index = kCaster)
    {
        std::vector<Queued> out;
        for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
        {
            const OBJECT_MESSAGE& m = gObjDelayedMessages[index][i];
            if (m.Code >= 0)
                out.push_back({m.Code, m.Sender, static_cast<int>(m.Due - now_), m.SubCode, m.Parameter});
        }
        return out;
    }
    std::vector<Queued> ImmediateOf(int index = kCaster)
    {
        std::vector<Queued> out;
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
        {
            const OBJECT_MESSAGE& m = gObjMessages[index][i];
            if (m.Code >= 0)
                out.push_back({m.Code, m.Sender, static_cast<int>(m.Due - now_), m.SubCode, m.Parameter});
        }
        return out;
    }
    // The objects the delayed queue will strike, each as often as it is queued.
    std::multiset<int> DelayedTargets(int index = kCaster)
    {
        std::multiset<int> out;
        for (const Queued& q : DelayedOf(index))
            out.insert(q.other);
        return out;
    }
    // The hits struck now: damage messages to the caster, by target.
    std::multiset<int> Struck()
    {
        std::multiset<int> out;
        for (const auto& f : FramesTo(kCaster, 0xC1, 0xDF))
            out.insert(((f[3] & 0x7F) << 8) | f[4]);
        return out;
    }
    struct Announced
    {
        int caster;
        int skill;
        int target;
        bool success;
        bool operator==(const Announced& o) const
        {
            return caster == o.caster && skill == o.skill && target == o.target && success == o.success;
        }
    };
    // The skill-use messages the caster received, in order.
    std::vector<Announced> Announcements()
    {
        std::vector<Announced> out;
        for (const auto& f : FramesTo(kCaster, 0xC3, 0x19))
            out.push_back({(f[3] << 8) | f[4], (f[5] << 8) | f[6], ((f[7] & 0x7F) << 8) | f[8], (f[7] & 0x80) != 0});
        return out;
    }

    int Target(const SkillCall& call)
    {
        int answer = -1;
        RunTargetRoutine(call, answer);
        return answer;
    }
    SkillCall Call(int target, int x = kX, int y = kY, int dir = 0, int targetPos = 0, int combo = 0)
    {
        return SkillCall{kCaster, target, Slot(), combo, x, y, dir, targetPos};
    }

    // A seed whose first draws of the shared sequence satisfy the test, found by replaying the generator.
    static uint32_t SeedWhere(const std::function<bool(const std::function<int()>&)>& wanted)
    {
        for (uint32_t seed = 1; seed < 100000; ++seed)
        {
            uint32_t state = seed;
            const std::function<int()> next = [&state] {
                state = state * 214013u + 2531011u;
                return static_cast<int>((state >> 16) & 0x7FFF);
            };
            if (wanted(next))
                return seed;
        }
        return 0;
    }

    SettingsStoresSnapshot settings_;
};
