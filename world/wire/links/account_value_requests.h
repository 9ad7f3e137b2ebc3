#pragma once
// Single values of an account or a character written to the storage service as soon as the game changes
// them (the coin and expansion requests are declared with the storage requests). No request is answered.
#include <cstdint>

// C1 12 D4: the account's extra-class switch.
void GDReqSetExtClass(int index, uint8_t value);
// C1 14 FB: the account's security code.
void GDReqSetSecurityCode(int index, int32_t code);
