#pragma once
// Event chips, lotto registration and character transfer (heads 95-99, 9D).
#include <cstdint>

void CGEventChipRegisterRecv(const uint8_t* packet, int length, int index);
void CGEventChipNumberRecv(const uint8_t* packet, int length, int index);
void CGEventChipCloseRecv(const uint8_t* packet, int length, int index);
void CGEventChipExchangeRecv(const uint8_t* packet, int length, int index);
void CGCharacterTransferRecv(const uint8_t* packet, int length, int index);
void CGLottoRegisterRecv(const uint8_t* packet, int length, int index);
