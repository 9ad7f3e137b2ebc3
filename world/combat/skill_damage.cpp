// The damage of skill hits beyond the skill table: the skill-76 base formula, the scaling of each known skill
// by a stat total and two settings, the skills' side effects (stuns, slows, buffs, push-backs, life drain), the
// summoner's control skills that replace the hit by a debuff, and the element bonuses of the summoner's book.
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/damage_flags.h"
#include "world/combat/damage_terms.h"
#include "world/combat/hit_terms.h"
#include "world/combat/obj_attack.h"
#include "world/base/script_call.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/objects/object_moves.h"
#include "world/objects/push_back.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_use.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

using namespace attack;

namespace
{
constexpr int kPlasmaStorm = 76;
constexpr int kBookWeaponKind = 10;

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

enum class Stat : uint8_t
{
    Strength,
    Dexterity,
    Vitality,
    Energy,
};

// What a scaled skill does besides its scaling (the skill it applies to, 0 for the whole row).
enum class Effect : uint8_t
{
    None,
    Stun,              // the stun roll, when the row's stun switch is 0
    EarthPrison,       // rand() % 100 < 10: buff 147 for 5 s and the target stops
    StrikeOfDestruction, // before scaling: the target is slowed (buff 86, 10 s)
    ClearCombo,        // before scaling
    LightningShock,    // buff 85 for 1 s
    BookSahamutt,      // buff 75 for 5 s
    BookNeil,          // buff 74 for 5 s unless the target is stun-proof
    FlameStrike,       // buff 83 for 1 s
    GiganticStorm,     // buff 84 for 1 s
    IceBlood,          // rand() % 100 < 6: buff 86 for 10 s
    FireBlood,         // rand() % 100 < 6: buff 157 for 10 s
    ChaoticDiseier,    // the stun of class 561
};

using KeyPair = std::pair<int, int> (*)(const SkillSettings&);

struct ScaledSkill
{
    std::array<int, 4> skills; // 0 pads the list
    KeyPair keys;              // K and M of the class section
    Stat stat;
    int base;
    Effect effect;
    int effectSkill;         // the skill the effect belongs to; 0 every skill of the row
    const int32_t* stunSwitch; // the StunnEffect.ini key of a stun; null when none
};

#define KEYS(block, name) [](const SkillSettings& s) { return std::pair<int, int>{s.block.name, s.block.name##Mult}; }

const StunSettings& Stuns()
{
    return gConfigArdo;
}

// Every scaled skill: D = (T / K + B) x D / M.
const std::vector<ScaledSkill>& ScaledSkills()
{
    const StunSettings& st = Stuns();
    static const std::vector<ScaledSkill> rows = {
        {{1, 384}, KEYS(WizardSkill, Poison), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{2, 390, 394}, KEYS(WizardSkill, Meteorite), Stat::Energy, 50, Effect::Stun, 394, &st.StunMeteorMastery},
        {{3, 379, 480}, KEYS(WizardSkill, Thunder), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{4}, KEYS(WizardSkill, FireBall), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{5, 378, 483}, KEYS(WizardSkill, Flame), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{7, 389, 489, 491}, KEYS(WizardSkill, Ice), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{8}, KEYS(WizardSkill, Twistter), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{9, 385, 487}, KEYS(WizardSkill, EvilSpirit), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{10, 388}, KEYS(WizardSkill, HellFire), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{11}, KEYS(WizardSkill, PowerWave), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{12}, KEYS(WizardSkill, AquaBeam), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{13, 382, 484}, KEYS(WizardSkill, Cometfall), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{14, 381, 486}, KEYS(WizardSkill, Inferno), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{17}, KEYS(WizardSkill, EnergyBall), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{38, 387}, KEYS(WizardSkill, Decay), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{39, 391, 393}, KEYS(WizardSkill, IceStorm), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{40, 392}, KEYS(WizardSkill, Nova), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{724}, KEYS(WizardSkill, MeteorStrike), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{725}, KEYS(WizardSkill, MeteorStorm), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{726}, KEYS(WizardSkill, SoulSaker), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{495, 497}, KEYS(WizardSkill, EarthPrison), Stat::Energy, 50, Effect::EarthPrison, 0, nullptr},
        {{19, 328}, KEYS(KnightSkill, FallingSlash), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{20, 329}, KEYS(KnightSkill, Lunge), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{21}, KEYS(KnightSkill, Uppercut), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{22, 326, 479}, KEYS(KnightSkill, Cyclone), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{23, 327}, KEYS(KnightSkill, Slash), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{42, 331, 333}, KEYS(KnightSkill, RagefulBlow), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{43, 336, 339, 342}, KEYS(KnightSkill, DeathStab), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{232, 337, 340, 343}, KEYS(KnightSkill, StrikeofDestruction), Stat::Strength, 200,
         Effect::StrikeOfDestruction, 0, nullptr},
        {{344, 346}, KEYS(KnightSkill, BloodStorm), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{631}, KEYS(KnightSkill, Rush), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{723}, KEYS(KnightSkill, FireBlow), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{46}, KEYS(ElfSkill, SStarfall), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{51, 424}, KEYS(ElfSkill, IceArrown), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{52, 416}, KEYS(ElfSkill, Penetration), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{24, 414, 418}, KEYS(ElfSkill, TripleShot), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{235, 411, 431}, KEYS(ElfSkill, MultiShot), Stat::Dexterity, 50, Effect::Stun, 431,
         &st.StunMultiShotMastery},
        {{427, 434}, KEYS(ElfSkill, PoisonArrown), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{727}, KEYS(ElfSkill, FocusShot), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{215, 455}, KEYS(SummonerSkill, ChainLighting), Stat::Energy, 50, Effect::ClearCombo, 0, nullptr},
        {{230, 456}, KEYS(SummonerSkill, LightingSock), Stat::Energy, 50, Effect::LightningShock, 0, nullptr},
        {{223}, KEYS(SummonerSkill, BookSahamutt), Stat::Energy, 50, Effect::BookSahamutt, 0, nullptr},
        {{224}, KEYS(SummonerSkill, BookNeil), Stat::Energy, 50, Effect::BookNeil, 0, nullptr},
        {{729}, KEYS(SummonerSkill, FireBeast), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{730}, KEYS(SummonerSkill, AquaBeast), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{236, 492, 494}, KEYS(MagicGladiatorSkill, FlameStrike), Stat::Strength, 50, Effect::FlameStrike, 0,
         nullptr},
        {{237, 496}, KEYS(MagicGladiatorSkill, GiganticStorm), Stat::Energy, 50, Effect::GiganticStorm, 0, nullptr},
        {{55, 493}, KEYS(MagicGladiatorSkill, FireSlash), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{56, 482}, KEYS(MagicGladiatorSkill, PowerSlash), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{731}, KEYS(MagicGladiatorSkill, IceBlood), Stat::Strength, 50, Effect::IceBlood, 0, nullptr},
        {{732}, KEYS(MagicGladiatorSkill, FireBlood), Stat::Strength, 50, Effect::FireBlood, 0, nullptr},
        {{733}, KEYS(MagicGladiatorSkill, DarkBlast), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{734}, KEYS(MagicGladiatorSkill, MeteorStrike), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{60, 509}, KEYS(DarkLordSkill, ForceWave), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{61, 508, 514}, KEYS(DarkLordSkill, FireBurst), Stat::Strength, 50, Effect::Stun, 514,
         &st.StunFireBurstMastery},
        {{65, 519}, KEYS(DarkLordSkill, ElectricsSpark), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{74}, KEYS(DarkLordSkill, FireBlast), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{78, 518, 520}, KEYS(DarkLordSkill, FireScream), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{238, 523}, KEYS(DarkLordSkill, ChaoticDiseier), Stat::Strength, 50, Effect::ChaoticDiseier, 238,
         &st.StunChaoticDieser},
        {{62, 512, 516}, KEYS(DarkLordSkill, DarkHorse), Stat::Strength, 50, Effect::Stun, 516, &st.StunDarkHorse},
        {{737}, KEYS(DarkLordSkill, WindSoul), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{260, 551, 554}, KEYS(RageFighterSkill, KillingBlow), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{261, 552, 555}, KEYS(RageFighterSkill, UpperBeast), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{262, 558, 562}, KEYS(RageFighterSkill, ChainDrive), Stat::Vitality, 50, Effect::None, 0, nullptr},
        {{263, 559, 563}, KEYS(RageFighterSkill, DarkSide), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{264, 560, 561}, KEYS(RageFighterSkill, DragonRoar), Stat::Energy, 50, Effect::None, 0, nullptr},
        {{265, 564, 566}, KEYS(RageFighterSkill, DragonSlash), Stat::Energy, 50, Effect::Stun, 566,
         &st.StunDragonSlayerMastery},
        {{269}, KEYS(RageFighterSkill, Charge), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{270}, KEYS(RageFighterSkill, PhoenixShot), Stat::Dexterity, 200, Effect::None, 0, nullptr},
        {{739}, KEYS(RageFighterSkill, DarkPhoenixShot), Stat::Dexterity, 200, Effect::None, 0, nullptr},
        {{276}, KEYS(GrowLancerSkill, HarshStrike), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{271, 687, 690}, KEYS(GrowLancerSkill, SpinStep), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{274, 692, 694, 695}, KEYS(GrowLancerSkill, MaginPin), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        {{277, 699}, KEYS(GrowLancerSkill, ShinningPeak), Stat::Strength, 50, Effect::None, 0, nullptr},
        {{279, 696, 697, 698}, KEYS(GrowLancerSkill, Breche), Stat::Dexterity, 50, Effect::None, 0, nullptr},
        // The twisting slash scales by the section of the attacker's class: knights and gladiators only.
        {{41, 330, 332, 481}, KEYS(KnightSkill, TwistingSlash), Stat::Strength, 50, Effect::None, 0, nullptr},
    };
    return rows;
}
#undef KEYS

const ScaledSkill* FindScaledSkill(int skill)
{
    if (skill <= 0)
        return nullptr;
    for (const ScaledSkill& row : ScaledSkills())
        if (std::find(row.skills.begin(), row.skills.end(), skill) != row.skills.end())
            return &row;
    return nullptr;
}

int StatTotal(const AttackHit& hit, Stat stat)
{
    switch (stat)
    {
    case Stat::Strength:
        return hit.strength;
    case Stat::Dexterity:
        return hit.dexterity;
    case Stat::Vitality:
        return hit.vitality;
    default:
        return hit.energy;
    }
}

// A divisor read from the settings; the readers refuse 0, a value below 1 still counts as 1 here.
int Divisor(int value)
{
    return std::max(value, 1);
}

void ZeroDamageAnswer(const AttackHit& hit)
{
    GCDamageSend(hit.attacker->m_Index, hit.target->m_Index, 0, 0, 0, 0, 0);
}

void GiveBuff(OBJECT_DATA& target, int buff, int effectType, int value, int seconds, int caster = kNoCaster)
{
    gObjAddBuffEffect(&target, buff, effectType, value, 0, 0, seconds, 0, caster);
}

// The target remembers its attacker and is slowed for a second.
void Slow(OBJECT_DATA& attacker, OBJECT_DATA& target)
{
    target.LastAttacker = &attacker;
    target.DelayLevel = 1;
    target.ExtraActionDelay = 1000;
}

void Halt(OBJECT_DATA& target)
{
    target.PathCount = 0;
    target.PathWalking = 0;
    gObjRelocate(target.m_Index, target.X, target.Y);
}

// The stun roll of a skill: its master value less the target's stun resistance, as a percent.
void StunRoll(const AttackHit& hit)
{
    OBJECT_DATA& t = *hit.target;
    const float v = SkillMasterValue(hit.skill);
    if (v <= 0)
        return;
    const float chance = v - static_cast<float>(StunResistanceOf(t));
    if (chance > static_cast<float>(RandomBelow(100)))
        StunUnlessResisted(*hit.attacker, t, 2, kNoCaster);
}

// Section B: the skills whose damage has a rule of its own.
bool SpecialSkill(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    switch (hit.skillNumber)
    {
    case kPlasmaStorm:
    {
        const auto plasma = [&](const auto& k, int extra) {
            d = a.Energy / Divisor(k.PlasmaStormDamageConstD) + a.Vitality / Divisor(k.PlasmaStormDamageConstC) +
                a.Dexterity / Divisor(k.PlasmaStormDamageConstB) + a.Strength / Divisor(k.PlasmaStormDamageConstA) +
                extra;
        };
        const SkillSettings& s = gConfigArdo;
        switch (a.Class)
        {
        case 0:
            plasma(s.WizardSkill, 0);
            break;
        case 1:
            plasma(s.KnightSkill, 0);
            break;
        case 2:
            plasma(s.ElfSkill, 0);
            break;
        case 3:
            plasma(s.MagicGladiatorSkill, 0);
            break;
        case 4:
            plasma(s.DarkLordSkill, a.Leadership / Divisor(s.DarkLordSkill.PlasmaStormDamageConstE));
            break;
        case 5:
            plasma(s.SummonerSkill, 0);
            break;
        case 6:
            plasma(s.RageFighterSkill, 0);
            break;
        case 7:
            plasma(s.GrowLancerSkill, 0);
            break;
        default:
            break;
        }
        return true;
    }
    case 225:
    {
        const auto pollute = [&] {
            if (HasBuff(t, 56))
                return;
            Slow(a, t);
            GiveBuff(t, 56, 20, 0, 2);
        };
        pollute();
        const SummonerSkillSettings& s = gConfigArdo.SummonerSkill;
        d = (hit.energy / Divisor(s.BookPollution) + 50) * d / Divisor(s.BookPollutionMult);
        pollute();
        return true;
    }
    case 239:
        gObjPushBack(&t, &a);
        return true;
    case 250:
        d *= 2;
        return true;
    case 251:
        d = static_cast<int>(static_cast<float>(d) * 2.2f);
        return true;
    case 252:
        d = static_cast<int>(static_cast<float>(d) * 2.3f);
        return true;
    case 253:
        d = static_cast<int>(static_cast<float>(d) * 2.5f);
        return true;
    default:
        return false;
    }
}

// The effects that come before the scaling.
void EffectBeforeScaling(AttackHit& hit, const ScaledSkill& row)
{
    if (row.effect == Effect::StrikeOfDestruction)
    {
        Slow(*hit.attacker, *hit.target);
        GiveBuff(*hit.target, 86, 20, 0, 10);
    }
    else if (row.effect == Effect::ClearCombo)
    {
        hit.comboAttack = 0;
    }
}

// The effects after the scaling.
void EffectAfterScaling(AttackHit& hit, const ScaledSkill& row)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (row.effectSkill != 0 && row.effectSkill != hit.skillNumber)
        return;
    if (row.stunSwitch != nullptr && *row.stunSwitch != 0)
        return;
    switch (row.effect)
    {
    case Effect::Stun:
        if (!IsStunProof(t))
            StunRoll(hit);
        break;
    case Effect::EarthPrison:
        if (RandomBelow(100) < 10)
        {
            GiveBuff(t, 147, 0, 0, 5);
            Halt(t);
        }
        break;
    case Effect::LightningShock:
        GiveBuff(t, 85, 0, 0, 1);
        break;
    case Effect::BookSahamutt:
        t.LastAttacker = &a;
        GiveBuff(t, 75, 18, 0, 5);
        break;
    case Effect::BookNeil:
        if (!IsStunProof(t))
        {
            t.LastAttacker = &a;
            GiveBuff(t, 74, 18, 0, 5);
        }
        break;
    case Effect::FlameStrike:
        GiveBuff(t, 83, 0, 0, 1);
        break;
    case Effect::GiganticStorm:
        GiveBuff(t, 84, 0, 0, 1);
        break;
    case Effect::IceBlood:
        if (RandomBelow(100) < 6)
            GiveBuff(t, 86, 20, 0, 10);
        break;
    case Effect::FireBlood:
        if (RandomBelow(100) < 6)
        {
            t.LastAttacker = &a;
            GiveBuff(t, 157, 18, 0, 10);
        }
        break;
    case Effect::ChaoticDiseier:
        // Only the monster of class 561 stuns with it, and it always strikes for 1000.
        if (a.Class == 561 && !HasBuff(t, 55))
        {
            t.ExtraActionDelay = 800;
            t.DelayLevel = 1;
            t.LastAttacker = &a;
            if (RandomBelow(100) < StunResistanceOf(t) + 50 && !IsStunProof(t))
                StunUnlessResisted(a, t, 5, kNoCaster);
            hit.damage = 1000;
        }
        break;
    default:
        break;
    }
}

// Section C: the scaling table.
void ScaleSkill(AttackHit& hit, const ScaledSkill& row)
{
    const OBJECT_DATA& a = *hit.attacker;
    const bool twisting = In(hit.skillNumber, {41, 330, 332, 481});
    if (twisting && a.Class != 1 && a.Class != 3)
        return;
    EffectBeforeScaling(hit, row);
    std::pair<int, int> km = row.keys(gConfigArdo);
    if (twisting && a.Class == 3)
        km = {gConfigArdo.MagicGladiatorSkill.TwistingSlash, gConfigArdo.MagicGladiatorSkill.TwistingSlashMult};
    const int t = StatTotal(hit, row.stat);
    hit.damage = (t / Divisor(km.first) + row.base) * hit.damage / Divisor(km.second);
    EffectAfterScaling(hit, row);
}

// Section D 1: sleep. Ends the attack.
int Sleep(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    const SummonerSkillSettings& s = gConfigArdo.SummonerSkill;
    float chance = 0;
    if (t.Type == OBJ_MONSTER)
        chance = static_cast<float>(a.Energy / 30 + a.BookCursePower / 6 + 20);
    else if (t.Type == OBJ_USER)
        chance = static_cast<float>(a.Energy / 37 + a.BookCursePower / 6 + 15);
    if (hit.skillNumber == 454)
        chance += SkillMasterValue(hit.skill);
    int seconds = 0;
    if ((t.Type == OBJ_MONSTER || t.Type == OBJ_USER) && static_cast<float>(RandomBelow(100)) <= chance)
    {
        const float energy = static_cast<float>(a.Energy);
        float duration = 0;
        float cap = 0;
        if (t.Type == OBJ_MONSTER)
        {
            duration = energy / s.EffectTime2_PvM + s.EffectTime1_PvM - static_cast<float>(t.Level / 20);
            cap = s.EffectTime3_PvM;
        }
        else
        {
            duration = static_cast<float>((a.Level - t.Level) / 100) + energy / s.EffectTime2_PvP + s.EffectTime1_PvP;
            cap = s.EffectTime3_PvP;
        }
        seconds = static_cast<int>(duration);
        if (static_cast<float>(seconds) > cap)
            seconds = static_cast<int>(cap);
    }
    if (seconds < 1 || IsStunProof(t))
    {
        ZeroDamageAnswer(hit);
        return 0;
    }
    if (gObjHasBuffWithValue(&t, 72, seconds))
    {
        GCMagicAttackSend(&a, 219, t.m_Index, 0);
        return 0;
    }
    GiveBuff(t, 72, 25, seconds, seconds);
    return 1;
}

// Sections D 2 and 3: weakness and innovation, a debuff whose chance, value and time the skill script gives.
int CurseDebuff(AttackHit& hit, const char* monsterFunction, const char* userFunction, int buff, int effectType)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int chance = 0;
    int value = 0;
    int duration = 0;
    if (t.Type == OBJ_MONSTER)
        CallFormulaScript(CObjUseSkill::SkillScript(), monsterFunction, "iii>iii",
                          std::make_tuple(hit.energy, a.BookCursePower, static_cast<int>(t.Level)), chance, value,
                          duration);
    else if (t.Type == OBJ_USER)
        CallFormulaScript(CObjUseSkill::SkillScript(), userFunction, "iiii>iii",
                          std::make_tuple(hit.energy, a.BookCursePower, static_cast<int>(a.Level),
                                          static_cast<int>(t.Level)),
                          chance, value, duration);
    if (RandomBelow(100) > chance || duration < 1)
    {
        ZeroDamageAnswer(hit);
        return 0;
    }
    if (gObjHasBuffWithValue(&t, buff, value))
    {
        GCMagicAttackSend(&a, hit.skillNumber, t.m_Index, 0);
        return 0;
    }
    GiveBuff(t, buff, effectType, value, duration, a.m_Index);
    return 1;
}

// Section D 4: the attacker drains life; the hit itself is unchanged.
void DrainLife(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    const OBJECT_DATA& t = *hit.target;
    const SummonerSkillSettings& s = gConfigArdo.SummonerSkill;
    int heal = 0;
    if (t.Type == OBJ_MONSTER)
        heal = static_cast<int>(t.Level / 2.5 + hit.energy / 15);
    else if (t.Type == OBJ_USER)
        heal = hit.damage * s.DrainLife / Divisor(s.DrainLifeMult) + hit.energy / 23;
    a.Life = std::min(static_cast<double>(static_cast<int>(a.Life + heal)), a.MaxLife + a.AddLife);
    SendLife(a);
}

// Section G: the summoner's book adds by the skill's element.
void BookElementBonus(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (hit.skillNumber < 0 || hit.skillNumber >= 800)
        return;
    const CItem& book = Item(a, kPositionLeftHand);
    if (!book.IsItem() || book.GetWeaponKind() != kBookWeaponKind || book.m_SpecialOption[0] != hit.skillNumber)
        return;
    const MasterFigureValues& m = a.MasterEffects;
    const auto add = [&](float bonus) {
        if (bonus > 0)
            hit.damage = static_cast<int>(static_cast<float>(hit.damage) + bonus);
    };
    switch (gMagicDamage.GetSkillElement(hit.skillNumber))
    {
    case 1:
        add(m.MasterEffect448);
        break;
    case 3:
        add(m.MasterEffect449);
        if (gConfigArdo.StunAttrElement5 == 0 && m.MasterEffect452 > 0 && !IsStunProof(t))
        {
            const float chance = IsUser(t) ? m.MasterEffect452 - static_cast<float>(StunResistanceOf(t)) : 0.0f;
            if (chance * 100 > static_cast<float>(RandomBelow(10000)))
                StunUnlessResisted(a, t, 3, kNoCaster);
        }
        break;
    case 4:
        add(m.MasterEffect450);
        if (m.MasterEffect453 > 0 && m.MasterEffect453 > static_cast<float>(RandomBelow(100)))
            gObjPushBackDistance(&t, &a, 2);
        break;
    default:
        break;
    }
}
}

int CObjAttack::CalcSkill76Damage(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int stats = 0;
    switch (a.Class)
    {
    case 1:
    case 3:
    case 6:
        stats = a.Strength / 3 + a.Dexterity / 5 + a.Vitality / 5 + a.Energy / 7;
        break;
    case 2:
        stats = a.Dexterity / 3 + a.Strength / 5 + a.Energy / 5 + a.Vitality / 7;
        break;
    case 0:
    case 5:
        stats = a.Energy / 3 + a.Strength / 5 + a.Dexterity / 5 + a.Vitality / 7;
        break;
    case 4:
    case 7:
        stats = a.Leadership / 3 + a.Energy / 3 + a.Strength / 5 + a.Dexterity / 5 + a.Vitality / 7;
        break;
    default:
        break;
    }
    if (a.CriticalDamageRate > 0)
    {
        const float chance = static_cast<float>(a.CriticalDamageRate) - CriticalResistanceOf(t);
        if (static_cast<float>(RandomBelow(100) + 1) < chance)
            hit.flags = DAMAGE_FLAG_CRITICAL;
    }
    if (a.ExcellentDamageRate > 0)
    {
        const float chance = static_cast<float>(a.ExcellentDamageRate) - ExcellentResistanceOf(t);
        if (static_cast<float>(RandomBelow(100) + 1) < chance)
            hit.flags = DAMAGE_FLAG_EXCELLENT;
    }
    const int low = hit.skill != nullptr ? hit.skill->m_DamageMin : 0;
    const int high = hit.skill != nullptr ? hit.skill->m_DamageMax : 0;
    if (hit.flags == DAMAGE_FLAG_CRITICAL)
        return high + stats + a.CriticalDamageAdd + BuffValue(a, 5) + BuffValue(a, 148) + BuffValue(a, 149) +
               CriticalDamageBonus(a) - hit.defense;
    if (hit.flags == DAMAGE_FLAG_EXCELLENT)
    {
        const int top = high + stats;
        return top + top * 20 / 100 + a.ExcellentDamageAdd - hit.defense;
    }
    return RollRange(low, high) + stats - hit.defense;
}

bool CObjAttack::ApplySkillDamage(AttackHit& hit, int& result)
{
    const int skill = hit.skillNumber;
    OBJECT_DATA& t = *hit.target;
    if (!SpecialSkill(hit))
    {
        if (skill == 219 || skill == 454)
        {
            result = Sleep(hit);
            return false;
        }
        if (skill == 221 || skill == 459)
        {
            result = CurseDebuff(hit, "SummonerWeakness_Monster", "SummonerWeakness_PvP", 76, 29);
            return false;
        }
        if (skill == 222 || skill == 460)
        {
            result = CurseDebuff(hit, "SummonerInnovation_Monster", "SummonerInnovation_PvP", 77, 30);
            return false;
        }
        if (skill == 214 || skill == 458 || skill == 462)
        {
            DrainLife(hit);
        }
        else if (skill == 463)
        {
            if (gConfigArdo.StunBlindStrenghter == 0 && !IsStunProof(t))
                StunRoll(hit);
        }
        else if (skill == 275)
        {
            if (gConfigArdo.StunSkillSlash == 0 && !IsStunProof(t) && RandomBelow(100) < StunResistanceOf(t))
                GiveBuff(t, kStunBuff, 0, 0, 2);
        }
        else if (const ScaledSkill* row = FindScaledSkill(skill))
        {
            ScaleSkill(hit, *row);
        }
    }
    BookElementBonus(hit);
    return true;
}
