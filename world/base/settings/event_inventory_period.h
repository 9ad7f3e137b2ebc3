#pragma once
// The end of the event inventory's period as the settings give it.
#include <cstdint>

// 1 January 1970 UTC seconds of the event inventory period's end (0 without a valid date).
uint32_t EventInventoryPeriodEnd();
