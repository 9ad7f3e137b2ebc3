#pragma once
// The life, shield, mana and BP senders.
// TODO(build): the bodies come with the client protocol's life, mana and item-state senders.
#include <cstdint>

// C1 14 26 to a user: life and shield; position 0xFF current values, 0xFE maximum values, 0xFD refused
void GCReFillSend(int index, int life, uint8_t position, uint8_t flag, int shield);
// C1 0C 27 to a user: mana and BP
void GCManaSend(int index, int mana, uint8_t position, uint8_t flag, int bp);
