#pragma once
// Pets, riding, charms, window close and transformation skin (F3 21, 31, A7, A9, BF 20).
#include <cstdint>

void CGEnableUsePolymorphSkinrRecv(const uint8_t* packet, int length, int index);
void CGWindowCloseRecv(const uint8_t* packet, int length, int index);
void CGRavenCommandRecv(const uint8_t* packet, int length, int index);
void CGPetItemInfoRecv(const uint8_t* packet, int length, int index);
void CGInvenPetRecv(const uint8_t* packet, int length, int index);
