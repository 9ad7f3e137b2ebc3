#pragma once
// The storage answers of pet items, option keys and the character transfer.
#include <cstdint>

void PetItemInfoRecv(const uint8_t* frame, int size);
void DGOptionDataRecv(const uint8_t* frame, int size);
void DGCharTransferResult(const uint8_t* frame, int size);
