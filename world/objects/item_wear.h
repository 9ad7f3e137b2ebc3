#pragma once
// Wear of a player's equipped items: the armour of a hit player, the weapons of a hitting player, the
// guardian pet of a player who takes damage, and the slow wear over time of wings, rings, pendants, lucky
// armour and transformation rings.

struct OBJECT_DATA;

void gObjWearDownArmor(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker);
void gObjWearDownWeaponsByDefense(OBJECT_DATA* lpAttacker, OBJECT_DATA* lpTarget);
void gObjWearDownPet(OBJECT_DATA* lpObj, int damage);
// the wear over time, every second; accessory set (every tenth second): the accessories wear as well
void gObjTimeWear(OBJECT_DATA* lpObj, int accessory);
// every second while the player wears a transformation look
void gObjWearDownTransformRings(OBJECT_DATA* lpObj);
