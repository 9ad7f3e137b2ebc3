#pragma once
// Guild war score, union marks, summons and buff fields of objects.
// TODO(build): the bodies come with that part of the world objects.

// -> 0
int gObjRemoveSummonedMonster(int userIndex);
void gObjRemoveBuffField(int fieldIndex);
// timer 101, every user index: the union marks after a union change
void gObjCheckUnionChange(int index);
