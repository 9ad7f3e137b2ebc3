#pragma once
// Turning an account-accepted user slot into a playing character from the stored character: class and
// level checks, where the character is placed, its figures with their caps and repairs, skills, inventory,
// rights and penalties, and the steps of entering its map.
#include "world/data/stored_character.h"

#include <cstdint>

struct OBJECT_DATA;

// True when the character was built and the user plays (Connected 3); false on a refusal.
bool gObjSetCharacter(StoredCharacterRecord& stored, int index);
// The 237 inventory positions from the stored records; clears allKnown when an item's code is unknown.
void gObjSetInventoryFromStored(OBJECT_DATA* lpObj, const StoredCharacterRecord& stored, bool& allKnown);

// Whether the stored class byte names a class and stage (class times 16 plus the stage).
bool IsStoredClassByte(uint8_t classByte);
// The skill number of one stored 3-byte skill entry, -1 for an empty entry.
int StoredSkillNumber(const uint8_t* entry);
