#pragma once
// Pets and buff items that work from the bag: the ride pet and the dark spirit in use, the four buff-item
// groups, the buffs and the skill they grant, and the questions combat asks about worn pets and wings.

struct OBJECT_DATA;

constexpr int PET_POSITION = 8;
constexpr int WINGS_POSITION = 7;
constexpr int RING_POSITIONS[2] = {10, 11};

// 1 after the bag was searched for the pets and buff items in use; 0 for an object that is not a player.
int gObjSearchInventoryPets(int index);
// The same test for one bag position; 0 for a non-player or an empty position.
int gObjCheckInventoryPet(int index, int position);
// Brings the buffs of the bag items, the ride pet and the dark spirit in step with them; 0 when a buff record
// is missing (the other items are still brought in step) or the object is not a player.
int gObjInventoryPetBuffs(int index);

int gObjHasDamageAbsorbPet(const OBJECT_DATA* lpObj);
int gObjHasLiveGuardianAngel(const OBJECT_DATA* lpObj);
int gObjHasLiveWings(const OBJECT_DATA* lpObj);
int gObjHasLiveHelperPet(const OBJECT_DATA* lpObj);

// The code of the item at an inventory position, -1 for none.
int gObjItemCodeAt(const OBJECT_DATA& obj, int position);
// The code of the item at the ride position, -1 when nothing is ridden from there.
int gObjRiddenItemCode(const OBJECT_DATA& obj);
// Riding: a ride position set and its buff registered.
bool gObjIsRiding(const OBJECT_DATA& obj);
// A user entering a flying map loses his summoned monster (C1 05 F3 20 00 first).
void gObjDismissSummonForFlight(int index);
