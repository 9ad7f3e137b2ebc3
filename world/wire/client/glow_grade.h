#pragma once
// The glow grade of an item level that the appearance block and the equipment message carry.

// Glow grade 0-7 of the level of the inventory item at the position.
int ItemLevelToGlowGrade(int aIndex, int position);
// The same for a level.
int GlowGradeOfLevel(int level);
