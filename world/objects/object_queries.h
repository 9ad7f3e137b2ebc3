#pragma once
// Queries over objects.
// TODO(build): the other queries come with the object queries of the world objects.

struct OBJECT_DATA;

// distance in whole cells: the square root of dx * dx + dy * dy cut toward zero
int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b);

// 1 when the object may be hit now
int gObjIsAttackableTarget(OBJECT_DATA* obj);
// 1 when the user has a valid duel partner
int gObjIsInDuel(const OBJECT_DATA* obj);
// 1 when each of the two users is the other's duel partner
int gObjAreDuelPartners(const OBJECT_DATA* a, const OBJECT_DATA* b);
// true when the two users' guilds are at war with each other
bool gObjIsGuildWarOpponent(const OBJECT_DATA* a, const OBJECT_DATA* b);
// 0 no relation, 1 the target's guild is in the user's union, 2 it is in the union's rival list
int gObjQueryUnionRelation(OBJECT_DATA* user, OBJECT_DATA* target);
// 1 when the object resists an effect of the element, 0 otherwise
int gObjRollResistance(OBJECT_DATA* obj, int element);
// For a playing object: mode 1 raises KillCounter by one (not past 255), mode 0 sets it to 0; then the kill
// counter message (C1 05 B8 01) goes out.
void gObjSetKillCounter(int index, int mode);
// Recomputes ClassVitalityValue from class, level and vitality.
void gObjRecalcClassVitalityValue(int index);
// true when the user wears wings, the absorbing pet 6656, the guardian pet 6721 or the guard pet 6658 with
// durability left
bool gObjHasLiveWings(OBJECT_DATA* obj);
bool gObjHasDamageAbsorbPet(OBJECT_DATA* obj);
bool gObjHasGuardianAngelPet(OBJECT_DATA* obj);
bool gObjHasLiveHelperPet(OBJECT_DATA* obj);
