#pragma once
// The small routines every client handler uses: the 300 ms request gate (in wire/client, since the party list
// sender passes it too), the personal-code match and the enciphered-only guard.
#include "world/wire/client/request_gate.h"

#include <cstdint>

struct OBJECT_DATA;

// The 20-byte personal code of a request against the user's own: the same characters up to the terminators,
// never an empty code.
bool PersonalCodeMatches(const OBJECT_DATA& o, const char (&code)[20]);
// True for an enciphered frame; a plain one is logged, the user kicked, and false returned.
bool CheckEncryptedPacket(int index, uint8_t head, int enciphered);
