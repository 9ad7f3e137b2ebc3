#pragma once
// A box kept in two copies (saved and transaction) is worked on through a pointer that outside a transaction
// must address the saved copy; this puts a stray pointer back.
#include "world/data/object_data.h"

#include <cstdint>

struct WorkingCopy
{
    const char* kind; // "" for the inventory, "Event " or "Pexi " in the log lines
    CItem* OBJECT_DATA::*working;
    CItem* OBJECT_DATA::*saved;
    CItem* OBJECT_DATA::*transaction;
    int positions;
    uint8_t* OBJECT_DATA::*workingMap; // null for a box without a grid
    uint8_t* OBJECT_DATA::*savedMap;
};

// True when the pointer already addressed the saved copy; false when it was repaired, when it may not be
// (a transaction is open) or when the user is not playing.
bool RepairWorkingCopy(int aIndex, const WorkingCopy& box);
