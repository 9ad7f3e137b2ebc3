#pragma once
// Random excellent options for new items: one or two of the six classic option bits, and a pick from the
// excellent option table by item kind (monster drops).
#include <cstdint>

// A byte with one or two of the six low bits set.
uint8_t GetRandomExcellentOption();
// Sets the five option bytes to 255, then picks one option of the kind's table records (a second one time
// in four): numbers 0-5 become bits of the result, larger numbers go into the option bytes in pick order.
uint8_t gObjMonsterRandomExcellentOption(uint8_t (&options)[5], int itemKind);
