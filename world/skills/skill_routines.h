#pragma once
// The routines of the ordinary skills, chosen by skill number on each of the two skill-use roads.
class CMagicInf;

// One skill use as the roads hand it over; the point, heading and target position come on the duration road.
struct SkillCall
{
    int caster = 0;
    int target = 0;
    CMagicInf* skill = nullptr;
    int combo = 0;
    int x = 0;
    int y = 0;
    int dir = 0;
    int targetPos = 0;
};

// 1 when the routine was carried out, 0 when it refused.
using SkillRoutine = int (*)(const SkillCall& call);

// Target road: false when the skill has no routine (it is a plain skill hit); else answer is the routine's.
bool RunTargetRoutine(const SkillCall& call, int& answer);
// Duration road: false when the skill has no routine there.
bool RunDurationRoutine(const SkillCall& call);

// Skill 48: the life bonus of the caster's party near it.
int SkillSwellLife(const SkillCall& call);
// The routines not built yet: they refuse, so nothing is paid.
int SkillRoutinePending(const SkillCall& call);
