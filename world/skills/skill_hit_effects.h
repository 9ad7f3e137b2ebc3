#pragma once
// The side effects some skills leave on a target they hit: the sleep of 219 and 454, and the stun of the master
// skills 394, 431, 514, 516 and 566. The attack resolution decides for which hits it runs.
struct OBJECT_DATA;
class CMagicInf;

void gObjApplySkillHitEffects(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill);
