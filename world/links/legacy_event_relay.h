#pragma once
// The answers of the older events kept at the storage service (heads BD and BE).
#include <cstdint>

// BD 02: the remaining blood castle entries of the day.
void KsAnsBloodCastleEnterCount(const uint8_t* frame, int size);
// The BE family by its sub code.
void KsEventRelayCore(uint8_t subCode, const uint8_t* frame, int size);
