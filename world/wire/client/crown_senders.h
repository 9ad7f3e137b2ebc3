#pragma once
// The crown's answers to a player of the siege (B2 14 switch state, B2 15 crown access).
#include <cstdint>

// B2 15 with the access kind (0 attempt, 1 success, 2 fail); the accumulated time is brought up to date first.
void GCCrownAccessStateSend(int index, uint8_t state);
// B2 14: the switch, the player holding it (-1 none) and the state (0 released, 1 pushing, 2 held by another).
void GCCrownSwitchStateSend(int index, int switchIndex, int holderIndex, uint8_t state);
