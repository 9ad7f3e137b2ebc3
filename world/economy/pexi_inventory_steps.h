#pragma once
// The companions' part of the companion inventory: the period of a placed or deleted companion, the rule of two
// active companions side by side, the effect of one equipped.
#include <cstdint>

class CItem;
struct OBJECT_DATA;

// A companion placed at a free position (expiry: -1 an expired companion, a date above 0, 0 its own period).
void PexiPlacedPeriod(int aIndex, OBJECT_DATA& user, CItem& placed, int64_t expiry);
// A companion leaves the companion inventory: its period entry and stored record go.
void PexiDeletedPeriod(OBJECT_DATA& user, const CItem& item);
// 0 when the moving companion may stand beside the one in the other active slot, else the refusal.
int PexiActiveSlotConflict(const CItem& moving, const CItem& other);
