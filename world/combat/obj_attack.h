#pragma once
// Attack resolution: one attack of one object on another (a user's normal or skill hit, a monster's hit, a
// returned hit, a timed area effect's tick), its damage routines and the attack script state.
#include "world/combat/obj_base_attack.h"

#include <cstdint>
#include <memory>
#include <string>

class CLuaHost;
class CMagicInf;
struct AttackHit;
struct OBJECT_DATA;

class CObjAttack : public CObjBaseAttack
{
public:
    CObjAttack();
    ~CObjAttack() override;
    CObjAttack(const CObjAttack&) = delete;
    CObjAttack& operator=(const CObjAttack&) = delete;

    // Data folder + "\\Character\\Skills\\ElementCalcCharacter.lua" into the attack script state.
    bool LoadScript();
    bool LoadScriptFile(const std::string& path);
    // The attack script state (elemental formulas); runs and calls hold its own lock.
    CLuaHost& Script();

    // 1 when the attack was handled (hit, swallowed, redirected or absorbed), 0 when refused or missed.
    int ResolveAttack(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int sendSkillMessage,
                      uint8_t extraFlag, int presetDamage, int comboAttack, uint8_t hitCount, uint8_t isFollowUpHit,
                      int monsterAttackKind);

    // Raw damage of a physical or weapon-skill hit; kind arrives holding the defence-ignored flag and is
    // overwritten by a critical (3) or excellent (2) roll.
    int CalcAttackDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, int& kind, int duel,
                         CMagicInf* skill, int monsterAttackKind);
    // Classes 0 and 3; may be negative.
    int CalcMagicDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, CMagicInf* skill, int& kind,
                        int duel);
    // Class 5; may be negative.
    int CalcSummonerDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, CMagicInf* skill, int& kind,
                           int duel);
    // The physical additions of the berserker buff (81, 150, 151 or 152); 1.
    int SummonerBerserkerAttackDamage(OBJECT_DATA* attacker, int& minAdd, int& maxAdd, int buff);

    // The base damage of a computed hit by skill and class, with the weapon wear of a hit that did damage.
    void CalcBaseDamage(AttackHit& hit);

    // The later steps of the combat road.
    // The defence reductions by the target's buffs, right after the defence was taken.
    void ReduceTargetDefense(AttackHit& hit);
    // The base damage of skill 76 for a user attacker.
    int CalcSkill76Damage(AttackHit& hit);
    // The per-skill scaling of the damage and the skills' side effects inside the modifier chain; false when
    // the skill ends the attack there (a control skill), with its result in result.
    bool ApplySkillDamage(AttackHit& hit, int& result);
    // The modifier chain with the per-skill scaling, ending with the damage dealt to the target; false when
    // the attack ends inside it, with its result in result.
    bool ApplyDamageModifiers(AttackHit& hit, int& result);
    // The consequences of a dealt hit (messages, self-defence, procs, blocks, the life check); the result.
    int ApplyHitConsequences(AttackHit& hit);
    // The elemental part of a hit; 1.
    int ElementalAttack(OBJECT_DATA* attacker, OBJECT_DATA* target, int hitEffect, int flags, int damage,
                        int defense);
    // The elemental damage of a hit (0 none), with its element and damage type (0, 6 critical, 7 maximum).
    int CalcElementalDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, uint8_t& element, uint8_t& damageType,
                            int physicalDamage, int defenseBefore);
    // Wings 6424-6426 with the excellent bit 4 quadruple a user's hit one time in seven; 1 when they did.
    int CheckWingQuadDamage(OBJECT_DATA* attacker, int& damage);

private:
    int ResolveComputedHit(AttackHit& hit);
    int ResolvePresetHit(AttackHit& hit);

    std::unique_ptr<CLuaHost> script_;
};

extern CObjAttack gObjAttack;
