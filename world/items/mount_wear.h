#pragma once
// Wear of the mount a user rides when the user is hit.

struct OBJECT_DATA;

// a hit of damage on a rider wears the ridden mount; a broken mount is taken off and removed
void gObjInvenPetDurabilityDown(OBJECT_DATA* obj, int damage, int flag);
