#pragma once
// The storage answer of the character's stored period buffs (E4 03).
#include <cstdint>

void DGAnsPeriodBuffSelect(const uint8_t* frame, int size);
