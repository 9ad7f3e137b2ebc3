#pragma once
// Item wear of a player over time.
// TODO(build): the bodies come with the item wear of the world objects.

struct OBJECT_DATA;

// the wear over time; accessory set: the accessories wear as well
void gObjTimeWear(OBJECT_DATA* lpObj, int accessory);
void gObjWearDownTransformRings(OBJECT_DATA* lpObj);
// after a hit that did damage: the attacker's staff or book (magic 1), or its weapons and arrows (0)
void gObjWearDownWeaponOnHit(OBJECT_DATA* lpAttacker, OBJECT_DATA* lpTarget, int magic);
// a hit user: a random armour piece wears and is sent
void gObjWearDownArmor(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker);
// a hit user: the item of the pet position wears
void gObjWearDownPetOnHit(OBJECT_DATA* lpObj, int damage);
// the user's weapons wear (the hits on the castle gates and statues)
void gObjWearDownWeapons(OBJECT_DATA* lpObj);
