#pragma once
// The storage answers of the castle siege that the castle-siege world applies.
#include <cstdint>

void VD_DGAnsCastleNpcBuy(const uint8_t* frame, int size);
void VD_DGAnsCastleNpcRepair(const uint8_t* frame, int size);
void VD_DGAnsCastleNpcUpgrade(const uint8_t* frame, int size);
void VD_DGAnsTaxInfo(const uint8_t* frame, int size);
void VD_DGAnsTaxRateChange(const uint8_t* frame, int size);
void VD_DGAnsCastleMoneyChange(const uint8_t* frame, int size);
void VD_DGAnsMapSvrMsgMultiCast(const uint8_t* frame, int size);
void VD_DGAnsGlobalPostMultiCast(const uint8_t* frame, int size);
void VD_DGAnsCastleInitData(const uint8_t* frame, int size);
void VD_DGAnsAllGuildMarkRegInfo(const uint8_t* frame, int size);
void VD_DGAnsCalcREgGuildList(const uint8_t* frame, int size);
