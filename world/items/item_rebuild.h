#pragma once
// What the item upgrades do to an item they changed: its maximum durability at its current options and its
// rebuild from its own fields.
#include "world/data/items/item.h"

// CalcItemDurability of the item's code, level, excellent-or-socketed flag, set bits and sockets.
int CurrentMaximumDurability(const CItem& item);
// durability = new maximum x durability / the stored maximum (floating point); an item whose stored maximum is 0
// keeps its durability, there being nothing to scale from.
void RescaleToCurrentMaximum(CItem& item);
// CItem::Build from the item's own code, skill, luck, option, excellent, set, 380, sockets, bonus and period.
void RebuildWithOwnOptions(CItem& item);
