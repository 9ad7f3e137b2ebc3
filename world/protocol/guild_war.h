#pragma once
// The guild war answer (head 61).
#include <cstdint>

void CGGuildWarRequestResultRecv(const uint8_t* packet, int length, int index);
