#pragma once
// One attack on its way through attack resolution: what the entry checks, the hit check, the damage routines,
// the modifier chain and the consequences hand to each other.
#include <cstdint>

struct OBJECT_DATA;
class CMagicInf;

// Which base routine computed the damage.
enum class DamageRoutine : uint8_t
{
    None,     // the preset road, or no damage
    Physical, // CObjAttack::CalcAttackDamage
    Magic,    // CObjAttack::CalcMagicDamage or CObjAttack::CalcSummonerDamage
    Skill76,  // the skill-76 formula
};

struct AttackHit
{
    OBJECT_DATA* attacker = nullptr;
    OBJECT_DATA* target = nullptr;
    OBJECT_DATA* firstTarget = nullptr; // the user a summon took the hit for, else the target
    CMagicInf* skill = nullptr;
    int skillNumber = 0; // 0 without skill
    int sendSkillMessage = 0;
    int presetDamage = 0;
    int comboAttack = 0;
    uint8_t hitCount = 0;
    uint8_t isFollowUpHit = 0;
    int monsterAttackKind = 0;

    uint8_t skillSuccess = 0;
    int lowRate = 0;       // the hit check's rate-below-defence flag
    int defense = 0;       // after the ignore roll
    int defenseBefore = 0; // before it
    int duel = 0;          // the two are duel partners
    int strength = 0;      // stat totals of the attacker
    int dexterity = 0;
    int vitality = 0;
    int energy = 0;
    DamageRoutine routine = DamageRoutine::None;

    int damage = 0;        // D
    int flags = 0;         // the damage flags; the kind of hit in the low values
    int shieldDamage = 0;  // S, the shield's part of the hit
    bool shieldBreak = false;
    int knockBack = 0;     // K
    bool presetKind = false; // the preset road marked the hit as kind 4 (no self-defence right)
};

// What an entry check or a set-up step decides.
enum class AttackVerdict : uint8_t
{
    GoOn,
    Refuse,  // result 0
    Swallow, // result 1
};

// The entry checks of attack resolution, in their order (attack_entry_checks.cpp).
AttackVerdict AttackEntryChecks(AttackHit& hit);
// The set-up of the attack after the entry checks (attack_resolution.cpp).
AttackVerdict AttackSetUp(AttackHit& hit);
