#pragma once
// The appearance of a character: the 18-byte block rebuilt from what it wears, told to the viewport.
// TODO(build): the body comes with the character appearance of the items subsystem.

struct OBJECT_DATA;

// rebuilds the appearance and recalculates the character
void gObjMakeAppearance(OBJECT_DATA* obj);
