#pragma once
// Devil square final entry agreement and final party (DB 02, DB 03).
#include <cstdint>

void CGReqAcceptEnterDSF(const uint8_t* packet, int length, int index);
void CGReqDSFGoFinalParty(const uint8_t* packet, int length, int index);
