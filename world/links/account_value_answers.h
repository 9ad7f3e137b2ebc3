#pragma once
// The storage answer of the account's three cash-shop balances.
#include <cstdint>

void DGInGameShopPointRecv(const uint8_t* frame, int size);
