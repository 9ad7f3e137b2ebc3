#pragma once
// The derived blocks of a user that the client's extended character window shows: the window block
// (sent with the character stats) and the elemental block (sent with the bonus info).
#include <cstdint>

struct OBJECT_DATA;

// Mode 0 runs the window steps, then the elemental steps.
void gObjCalcDerivedStats(OBJECT_DATA* obj, uint8_t mode);
// The StatManaRecovery step alone; the recalculation runs it again before the stat points message.
void gObjCalcManaRecovery(OBJECT_DATA* obj);
// The elemental steps alone.
void gObjCalcElementalStats(OBJECT_DATA* obj);

// A pentagram item at position 236: category 12 index 200-220, or any index 306-310.
bool gObjHasPentagram(const OBJECT_DATA& obj);
