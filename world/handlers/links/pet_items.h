#pragma once
// The levels and experience of the two levelling pets (13,4 and 13,5), kept by the storage service per item
// serial: asked for after an inventory or a warehouse arrived, saved with every character and warehouse save.
// The requests are in pet_item_requests.h; this is their answer.
#include <cstdint>

// The C2 56 answer: the values go to the items of the same position and serial.
void PetItemInfoRecv(const uint8_t* frame, int size);
