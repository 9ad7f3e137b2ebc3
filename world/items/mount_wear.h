#pragma once
// Wear of a ridden mount.
// TODO(build): the body comes with the mount wear of the items subsystem.

struct OBJECT_DATA;

// a hit of damage on a rider wears the ridden mount
void gObjInvenPetDurabilityDown(OBJECT_DATA* obj, int damage, int flag);
