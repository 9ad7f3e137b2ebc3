#pragma once
// Chaos castle survival entry, ranking and re-place (AF 05, AF 07, AF 06).
#include <cstdint>

void CGReqCCF_EnterCheck(const uint8_t* packet, int length, int index);
void CGReq_CCF_Ranking(const uint8_t* packet, int length, int index);
void CGReqCCF_Position(const uint8_t* packet, int length, int index);
