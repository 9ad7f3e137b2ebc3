#pragma once
// The answer of the account's three cash-shop balances; the single values the game writes as soon as it
// changes them are in account_value_requests.h.
#include <cstdint>

constexpr int kShopPointAnswerSize = 32;

// D1: the balances QuellP, QuellC and DuziriPoint as floats, cut toward zero.
void DGInGameShopPointRecv(const uint8_t* frame, int size);
