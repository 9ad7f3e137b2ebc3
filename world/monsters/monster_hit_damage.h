#pragma once
// The hit-damage list of a monster: who damaged it, by how much, and when last.
// TODO(build): the list operations come with the monster behaviour of the monsters and monster AI.

struct OBJECT_DATA;

// Adds the damage of the attacker to the monster's list.
void gObjMonsterSetHitDamage(OBJECT_DATA* lpMonster, int attacker, int damage);
// Frees the entries of attackers who left, changed map, are over 20 cells away or hit over 20 s ago; the
// index of the last entry freed, or -1.
int gObjMonsterHitDamageClean(OBJECT_DATA* lpMonster);
// The attacker with the largest damage, -1 when none.
int gObjMonsterGetTopHitDamageUser(OBJECT_DATA* lpMonster);
