#pragma once
// The crywolf messages of the client: the state (BD 00), an altar contract (BD 03) and the chaos-rate bonus (BD 09).
#include <cstdint>

void CGCrywolfStateRecv(const uint8_t* packet, int length, int index);
void CGCrywolfAltarContractRecv(const uint8_t* packet, int length, int index);
void CGCrywolfChaosRateRecv(const uint8_t* packet, int length, int index);
