#pragma once
// What a monster object takes from its attribute record: the copy shared by the set-up by class and the
// imperial guardian figures, and the stat multipliers of its class.
struct OBJECT_DATA;
struct MONSTER_ATTRIBUTE;
struct MONSTER_STAT_MULTIPLIERS;

// Name, level, life, mana, attack and defence figures, ranges, speeds, regen time, drop rates, resistances,
// BaseHP and the elemental block; the element itself is left to the caller.
void gObjCopyMonsterAttribute(OBJECT_DATA& obj, const MONSTER_ATTRIBUTE& attr);
// Scales the copied figures; integer figures in single precision, truncated toward zero.
void gObjApplyMonsterMultipliers(OBJECT_DATA& obj, const MONSTER_STAT_MULTIPLIERS& factors);
// The AI fields of a fresh monster and an empty aggro table.
void gObjResetMonsterAI(OBJECT_DATA& obj, int aiUnit);
