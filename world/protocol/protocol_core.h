#pragma once
// The entry of the client packet dispatcher: every received client frame, in arrival order, under the
// world lock.
#include <cstdint>
#include <vector>

// frame: the received frame (C3/C4 re-headed as C1/C2); length: its size, or the plain length for an
// enciphered one; enciphered: 1 for a frame that arrived as C3/C4.
void ProtocolCore(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered);

// What reached the entry, kept until the dispatcher is built.
struct ProtocolCoreCall
{
    uint8_t headCode = 0;
    int length = 0;
    int index = -1;
    int enciphered = 0;
    std::vector<uint8_t> frame;
};

// Copies of the calls so far (the world lock is taken), and their removal.
std::vector<ProtocolCoreCall> ProtocolCoreRecordedCalls();
void ProtocolCoreClearRecordedCalls();
