#pragma once
// Monsters summoned by throwing a summoning item to the ground.

// Summons monsters of the class for a thrown item (count of them; flag 1 for the escort); 1 when it summoned.
int gObjColossusSummonMonster(int aIndex, int monsterClass, int count, int flag);
// Summons one event monster of the class for a thrown item; 1 when it summoned.
int gObjSummonMonsterByItem(int aIndex, int monsterClass);
