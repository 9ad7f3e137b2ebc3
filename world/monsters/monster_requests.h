#pragma once
// A monster acts through the doors players use: the requests it builds and hands to the client handlers
// with its own object index as the sender.
#include <vector>

struct OBJECT_DATA;
struct PathRecord;

constexpr int MONSTER_ATTACK_ACTION = 120;

// The direction 0-7 of a coordinate difference, by its signs.
int MonsterDirectionTo(int dx, int dy);
// The monster turns toward the object.
void gObjMonsterFace(OBJECT_DATA& monster, const OBJECT_DATA& target);

// DF: a plain attack on the target with action 120 in the monster's direction.
void MonsterPlainAttackRequest(OBJECT_DATA& monster, int target);
// 19: a skill use on the target; the skill is the slot of the monster's skill list.
void MonsterSkillRequest(OBJECT_DATA& monster, int target, int slot);
// 1E: a duration skill of the slot at (x, y) in a direction, on a target.
void MonsterDurationRequest(OBJECT_DATA& monster, int x, int y, int slot, int dir, int target);
// D3: the slot's skill on up to five listed targets.
void MonsterMultiSkillRequest(OBJECT_DATA& monster, int slot, const std::vector<int>& targets);
// D7: a walk along the path (its first point the monster's cell).
void MonsterWalkRequest(OBJECT_DATA& monster, const PathRecord& path);
