#pragma once
// How the inventory routines reach a player's record.
#include "world/objects/object_data.h"

// The record of a user slot, or null for an index outside the user range.
OBJECT_DATA* InventoryUser(int aIndex);
