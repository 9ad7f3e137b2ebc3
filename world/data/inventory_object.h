#pragma once
// How the inventory routines reach a player's record.
#include "world/data/object_data.h"

// The record of a user slot, or null for an index outside the user range.
OBJECT_DATA* InventoryUser(int aIndex);
// A move to another world server is under way: either move flag, or STATE 32. No item may move then.
bool IsInMapServerMove(const OBJECT_DATA& user);
