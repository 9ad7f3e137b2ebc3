#pragma once
// Set item options of the character recalculation: the stat bonus of each worn set piece, the part and
// full-set options (stat options first), and the translation of the sums into the figures.
#include <cstdint>

struct OBJECT_DATA;

constexpr int MAX_EQUIPPED_SETS = 12;

void gObjCalcSetItemStatBonus(OBJECT_DATA* obj);
// Up to 12 (set index, piece count) pairs in the order first met.
void gObjGetEquippedSetCounts(OBJECT_DATA* obj, int* setIndexes, int* counts, int* n);
void gObjCalcSetItemOptions(OBJECT_DATA* obj);
void gObjAddSetStatOption(OBJECT_DATA* obj, int option, int value);
void gObjAddSetOption(OBJECT_DATA* obj, int option, int value);
void gObjApplySetOptionSums(OBJECT_DATA* obj);
