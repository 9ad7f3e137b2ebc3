#pragma once
// The appearance of a character: the 18-byte block other players draw it from, rebuilt from what it wears,
// with the glow grades of wire/client/glow_grade.h.
#include "world/wire/client/glow_grade.h"

// Rebuilds CharSet from the working inventory and recalculates the character.
void gObjMakeAppearance(int aIndex);
