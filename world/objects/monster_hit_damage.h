#pragma once
// The hit-damage list of a monster: who damaged it, by how much, and when last; the largest sum is the kill
// credit.

struct OBJECT_DATA;

// Every entry free, count 0.
void gObjMonsterHitDamageReset(OBJECT_DATA* lpObj);
// Frees the entries of attackers who left, changed map, are over 20 cells away or hit over 20 s ago; the
// index of the last entry freed, or -1.
int gObjMonsterHitDamageClean(OBJECT_DATA* lpObj);
// Adds the damage of the attacker to the monster's list.
void gObjMonsterSetHitDamage(OBJECT_DATA* lpObj, int attacker, int damage);
// The attacker with the largest damage (the first of equal ones), -1 when none.
int gObjMonsterGetTopHitDamageUser(const OBJECT_DATA* lpObj);
