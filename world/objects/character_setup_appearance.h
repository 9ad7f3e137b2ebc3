#pragma once
// The 18-byte appearance block of a character (class, equipment codes and level grades, wings, pet), built
// from the nine equipment positions 0-8: from the compact records of the character list or from the items
// the character carries.
#include "world/wire/appearance_sizes.h"

#include <cstdint>

class CItem;

struct AppearancePiece
{
    int code = -1;       // item code, -1 empty
    int level = 0;       // 0-15
    uint8_t options = 0; // the low three excellent bits (byte 2 bits 0-2 of the compact record)
};

// The compact record of the character list: byte 0 index low bits, byte 1 bits 3-6 level, byte 2 bit 7
// index bit 8 and bits 0-2 options, byte 3 bits 4-7 category; the empty record reads code -1.
AppearancePiece AppearancePieceFromPreview(const uint8_t* record);
AppearancePiece AppearancePieceFromItem(const CItem& item);
// The level grade of the appearance: 15 -> 7, 12-14 -> 6, 11 -> 5, 9-10 -> 4, 7-8 -> 3, 5-6 -> 2, 3-4 -> 1.
int AppearanceLevelGrade(int level);
// classByte: class in the high four bits, evolution step in the low three.
void MakeAppearanceBlock(uint8_t classByte, const AppearancePiece (&pieces)[APPEARANCE_PIECES],
                         uint8_t (&out)[APPEARANCE_SIZE]);
