#pragma once
// The pet-item information of the dark horse and the raven kept by the storage service.

// Asks for the pet items of the inventory (mode 0) or the warehouse (mode 1).
void GDGetPetItemInfo(int index, int mode);
// Saves the pet items of the inventory (mode 0) or the warehouse (mode 1).
void GDSetPetItemInfo(int index, int mode);
