#pragma once
// The appearance of a character: the 18-byte block other players draw it from, rebuilt from what it wears,
// and the glow grade of an item level that the block and the equipment message carry.

// Rebuilds CharSet from the working inventory and recalculates the character.
void gObjMakeAppearance(int aIndex);
// Glow grade 0-7 of the level of the inventory item at the position.
int ItemLevelToGlowGrade(int aIndex, int position);
// The same for a level.
int GlowGradeOfLevel(int level);
