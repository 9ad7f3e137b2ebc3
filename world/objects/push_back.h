#pragma once
// Push-back of an object by an attacker.
// TODO(build): the body comes with the push-back rules of the world objects.

struct OBJECT_DATA;

void gObjPushBack(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker);
// up to cells cells away from the attacker, stopping at blocked cells
void gObjPushBackDistance(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker, int cells);
