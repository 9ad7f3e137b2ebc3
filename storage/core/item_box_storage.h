#pragma once
// The load of an extra item box shared by the companion and the event inventory: the first load of a
// character makes its row with an empty box (every position 32 bytes of 0xFF).
#include <cstdint>
#include <string>

class CQuery;

struct ItemBoxStatements
{
    const char* selectRow;  // "SELECT * ..." by name
    const char* insertRow;  // the new row (account, name[, version, sub-equipment])
    const char* writeItems; // the blob, one '?' and the name
    const char* readItems;  // the blob column by name
    bool withVersion;       // the insert also takes DbVersion 3 and SubEquip 0
};

// Fills items (size bytes) with the stored box, or with an empty one for a new row; positions a NULL or
// short value does not cover stay empty. subEquip: the row's SubEquip (255 when it cannot be read, 0 for
// a new row), when asked for. False when a read (or the making of the new row) failed: the box is not known
// and must be answered as a failure, never as empty.
bool LoadItemBox(CQuery& q, const ItemBoxStatements& s, const std::string& account, const std::string& name,
                 uint8_t* items, int size, uint8_t* subEquip);
