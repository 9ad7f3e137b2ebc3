#pragma once
// The small routines every client handler uses: the 300 ms request gate, the personal-code match and the
// enciphered-only guard.
#include <cstdint>

struct OBJECT_DATA;

// True (and the stamp renewed) when the index is an object slot and 300 ms passed since the last pass.
bool PacketCheckTime(int index);
// The 20-byte personal code of a request against the user's own: the same characters up to the terminators,
// never an empty code.
bool PersonalCodeMatches(const OBJECT_DATA& o, const char (&code)[20]);
// True for an enciphered frame; a plain one is logged, the user kicked, and false returned.
bool CheckEncryptedPacket(int index, uint8_t head, int enciphered);
