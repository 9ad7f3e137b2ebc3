#pragma once
// Chat lines, whispers and the relayed object speech of the client (heads 00, 02 and 01).
#include <cstdint>

// C1 00: 3 speaker name (10), 13 text and its zero (at most 89 characters).
void PChatProc(const uint8_t* packet, int length, int index);
// C1 02: 3 target name (10), 13 text (90).
void CGChatWhisperRecv(const uint8_t* packet, int length, int index);
// C1 01: 3 the speaking object's index (high byte first), 5 text and its zero; back to the sender and to
// his viewport, only for his own object.
void CGObjectSpeechRelay(const uint8_t* packet, int length, int index);
