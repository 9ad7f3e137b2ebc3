#pragma once
// Spending a level-up point on a stat.
// TODO(build): the body comes with combat and character statistics.

struct OBJECT_DATA;

// stat 0 strength, 1 dexterity, 2 vitality, 3 energy, 4 command; 1 when a point was spent within the stat maximum
int gObjLevelUpPointAdd(int stat, OBJECT_DATA* lpObj);
