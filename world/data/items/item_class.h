#pragma once
// Small classifications of item codes and monster classes.

constexpr int WING_GRADE_NONE = 10;

// The wing group 11-21 of a code, 10 for an item that is no wings.
int GetItemWingGrade(int code);
// The appearance byte of wings: the code may be a full category-12 code, 13,30, or the bare index.
int GetWingAppearanceIndex(int codeOrIndex, int level);
// 13,2 to 13,4 and 13,37.
bool IsMountPetItem(int code);
// Charms refused by moves, trade and shop sales while their durability is exactly 254.
bool IsLockableCharmItem(int code);
// Transformation classes whose look a user may switch off.
bool IsPolymorphSkinClass(int monsterClass);
