#pragma once
// Which effect value of the object record each master skill writes: one row per effect value, its skills
// sharing it, stored as a float or truncated to an integer. The value is that of one level, never a sum.
struct OBJECT_DATA;

// Stores the value of the skill at the level into its effect value; false when the skill has no row. The rows
// of the weapon, wing and pet rechecks (437, 440, 510) are written only with byRecheck.
bool StoreMasterSkillEffect(OBJECT_DATA& obj, int skill, float value, int level, bool byRecheck = false);
// Whether the skill has a row.
bool HasMasterSkillEffect(int skill);
// Every effect value that learned master skills write, back to 0 (the values the skill routines leave with
// their buffs stay).
void ClearMasterSkillEffects(OBJECT_DATA& obj);

// The effect values that one field of the combat figures and one weapon-bound value both stand for: the
// weapon-bound copy (cleared when the weapon leaves the hand) is copied into the other at each recalculation.
void SyncWeaponBoundMirrors(OBJECT_DATA& obj);
