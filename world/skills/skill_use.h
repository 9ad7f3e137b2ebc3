#pragma once
// What the object messages and ticks ask of the skill use: the end of a continuous skill, the repeating
// area skill and the delayed barrage hits.
// TODO(build): the bodies come with the skills subsystem.

class CMagicInf;

class CObjUseSkill
{
public:
    // ends a continuous skill of a user (skills 40 and 392)
    static void DispatchSkill(int index, int target, CMagicInf* skill, int flag);
    // the repeating area skill (225, 339): the next step at (x, y) with the repeat counter
    static void RepeatAreaSkillStep(int attacker, CMagicInf* skill, int x, int y, int target, int counter);
};

void SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void MLS_SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void MLS_SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
