#pragma once
// Chat lines and whispers of the client (heads 00 and 02).
#include <cstdint>

void PChatProc(const uint8_t* packet, int length, int index);
void CGChatWhisperRecv(const uint8_t* packet, int length, int index);
