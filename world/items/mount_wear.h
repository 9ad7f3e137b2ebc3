#pragma once
// Wear of a ridden mount.
// TODO(build): the body comes with the mount wear of the items subsystem.

struct OBJECT_DATA;

// a hit of damage on a rider wears the ridden mount
void gObjInvenPetDurabilityDown(OBJECT_DATA* obj, int damage, int flag);
// Summons monsters of the class for a thrown item (count of them; flag 1 for the escort); 1 when it summoned.
int gObjColossusSummonMonster(int aIndex, int monsterClass, int count, int flag);
// Summons one event monster of the class for a thrown item; 1 when it summoned.
int gObjSummonMonsterByItem(int aIndex, int monsterClass);
