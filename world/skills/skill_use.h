#pragma once
// What the object messages and ticks ask of the skill use: the end of a continuous skill, the repeating
// area skill and the delayed barrage hits.
// TODO(build): the bodies come with the skills subsystem.

#include <cstdint>

class CLuaHost;
class CMagicInf;
struct OBJECT_DATA;

class CObjUseSkill
{
public:
    // ends a continuous skill of a user (skills 40 and 392)
    static void DispatchSkill(int index, int target, CMagicInf* skill, int flag);
    // the repeating area skill (225, 339): the next step at (x, y) with the repeat counter
    static void RepeatAreaSkillStep(int attacker, CMagicInf* skill, int x, int y, int target, int counter);

    // What the client's skill requests hand over.
    // false when the user casts faster than allowed (the guard counts, penalises and kicks itself)
    static bool CheckCastSpeed(int index);
    static void UseSkillOnTarget(int index, int target, CMagicInf* skill);
    // a duration (area) skill; stamps the cast tick the multi-hit check reads
    static void UseSkill(int index, CMagicInf* skill, int x, int y, int dir, int targetPos, int target);
    static bool IsDurationSkill(int skill);
    // up to five targets around the target into targets (10000 = none); 0 when none was found
    static int CheckMultiSkillTargets(int index, int target, CMagicInf* skill, uint16_t (&targets)[5]);
    // the multi-hit routine of skills 55, 78, 277, 518, 520 and the master skills 490 and 493
    static void MultiHitRoutine(int index, int target, CMagicInf* skill);

    // The skill script state ("\\Character\\Skills\\RegularSkillCalc.lua").
    static CLuaHost& SkillScript();

    // A doubled or tripled hit of the fire-scream skills spreads to the objects around the target.
    static void SpreadDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int damage,
                             float masterValue);
    // The splash and chain effects of a skill hit around the target.
    static void ApplySplashSkill(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int damage);
};

void SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void MLS_SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void MLS_SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);

// Stuns, slows and knock-backs of a skill hit.
void gObjApplySkillHitEffects(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill);
