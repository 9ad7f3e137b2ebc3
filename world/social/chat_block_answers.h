#pragma once
// The storage answer of the chat-block list of a character.
#include <cstdint>

void DG_ResLoadBlockChattingUser(const uint8_t* frame, int size);
