#pragma once
// Chaos castle survival entry and ranking (AF 05, AF 07).
#include <cstdint>

void CGReqCCF_EnterCheck(const uint8_t* packet, int length, int index);
void CGReq_CCF_Ranking(const uint8_t* packet, int length, int index);
