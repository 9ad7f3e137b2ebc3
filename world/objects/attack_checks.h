#pragma once
// Where an attack or a skill may reach.

// 0 when the attack may go on, else the reason: 1 target not in the viewport, 2 attacker's map, 3 target's
// map, 4 other maps, 5 target's cell, 6 attacker's cell.
int gObjValidateAttackPosition(int attacker, int target);
// 1 when the target is within the skill's reach plus the configured tolerance.
int gObjIsSkillInReach(int attacker, int target, int skill);
