#pragma once
// Single values of an account or a character written to the storage service as soon as the game changes
// them (the coin and expansion requests are declared with the storage requests), and the answer of the
// account's three cash-shop balances. No request is answered.
#include <cstdint>

constexpr int kShopPointAnswerSize = 32;

// C1 12 D4: the account's extra-class switch.
void GDReqSetExtClass(int index, uint8_t value);
// C1 14 FB: the account's security code.
void GDReqSetSecurityCode(int index, int32_t code);
// D1: the balances QuellP, QuellC and DuziriPoint as floats, cut toward zero.
void DGInGameShopPointRecv(const uint8_t* frame, int size);
