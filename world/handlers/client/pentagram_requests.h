#pragma once
// The pentagram requests of head EC: errtel put-in (00), take-out (01), refinement (02), errtel upgrade (03) and
// slot opening (05).
#include <cstdint>

void PentagramJewelInRecv(const uint8_t* packet, int length, int index);
void CGPentagramJewelOutRecv(const uint8_t* packet, int length, int index);
void CGPentagramRefineRecv(const uint8_t* packet, int length, int index);
void CGPentagramJewelUpgradeRecv(const uint8_t* packet, int length, int index);
void PentagramSlotOpenRecv(const uint8_t* packet, int length, int index);
