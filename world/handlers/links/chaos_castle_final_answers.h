#pragma once
// The storage answers of the chaos castles and the survival tournament (head F9): the kill points saved, the
// tournament permission and the relayed start notice.
#include <cstdint>

void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* frame, int size);
void DGAns_GetCCFPermission(const uint8_t* frame, int size);
void DGAnsCCFStageNotice(const uint8_t* frame, int size);
