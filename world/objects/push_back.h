#pragma once
// Push-back of an object by an attacker.
// TODO(build): the body comes with the push-back rules of the world objects.

struct OBJECT_DATA;

void gObjPushBack(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker);
// Up to that many cells away from the attacker; 1 when the object was placed again.
int gObjPushBackDistance(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker, int cells);
