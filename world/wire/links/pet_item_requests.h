#pragma once
// The requests of the two levelling pets' values (13,4 and 13,5), kept by the storage service per item serial.

class CItem;
struct OBJECT_DATA;

// Asks for the pet items of the inventory (mode 0) or the warehouse (mode 1); nothing without one.
void GDGetPetItemInfo(int index, int mode);
// Saves the pet items whose values are known (C2 57); nothing without one.
void GDSetPetItemInfo(int index, int mode);
// The inventory (mode 0) or the warehouse (mode 1) the requests and their answer read, with its positions; null
// for other modes.
CItem* PetItemBox(OBJECT_DATA& o, int mode, int& positions);
