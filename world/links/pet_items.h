#pragma once
// The levels and experience of the two levelling pets (13,4 and 13,5), kept by the storage service per item
// serial: asked for after an inventory or a warehouse arrived, saved with every character and warehouse save.
#include <cstdint>

// Asks for the pet items of the inventory (mode 0) or the warehouse (mode 1); nothing without one.
void GDGetPetItemInfo(int index, int mode);
// The C2 56 answer: the values go to the items of the same position and serial.
void PetItemInfoRecv(const uint8_t* frame, int size);
// Saves the pet items whose values are known (C2 57); nothing without one.
void GDSetPetItemInfo(int index, int mode);
