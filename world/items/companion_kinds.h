#pragma once
// The companion item kinds, by the item attribute table: a companion is of kind A 12 with kind B 63-66, an
// evolution stone of kind A 12 with kind B 0.

bool IsCompanionCode(int code);
bool IsEvolutionStoneCode(int code);
