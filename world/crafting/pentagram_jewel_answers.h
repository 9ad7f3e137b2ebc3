#pragma once
// The storage answer of the errtel list of a user's inventory or warehouse (E0).
#include <cstdint>

void DGAnsPentagramJewelList(const uint8_t* frame, int size);
