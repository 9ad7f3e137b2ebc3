#pragma once
// The storage answers of the economy and player services: gift and evolution commands, helper data, cash
// shop, lucky coins, companions, reward storage, play time and hunting records (the multi-warehouse switch,
// the buy-back and the personal-shop prices answer in their own files). Each takes the whole frame and finds
// its user itself.
#include <cstdint>

void DGAnsGiftItemUseCount(const uint8_t* frame, int size);
void DGAnsEvoCommand(const uint8_t* frame, int size);
void DGAnsVyrHelperData(const uint8_t* frame, int size);
void DGCashShopPointRecv(const uint8_t* frame, int size);
void DGCashShopItemBuyRecv(const uint8_t* frame, int size);
void DGCashShopItemGiftRecv(const uint8_t* frame, int size);
void DGCashShopItemNumRecv(const uint8_t* frame, int size);
void DGCashShopItemUseRecv(const uint8_t* frame, int size);
void DGCashShopPeriodicItemRecv(const uint8_t* frame, int size);
void DGCashShopRecievePointRecv(const uint8_t* frame, int size);
void DGLuckyCoinCountRecv(const uint8_t* frame, int size);
void DGLuckyCoinRegisterRecv(const uint8_t* frame, int size);
void DGLuckyCoinExchangeRecv(const uint8_t* frame, int size);
void DGAnsPexiUseInfo(const uint8_t* frame, int size);
void DGAnsPexiPeriodItemInfo(const uint8_t* frame, int size);
void DGLoadPexiInvenItem(const uint8_t* frame, int size);
void DGAnsVuziruvCaseList(const uint8_t* frame, int size);
void DGAnsVuziruvCaseAddItem(const uint8_t* frame, int size);
void DGAnsVuziruvCaseUseItem(const uint8_t* frame, int size);
void DGResLoadPlayTimeEventInfo(const uint8_t* frame, int size);
void DGAnsHuntingRecordInfo(const uint8_t* frame, int size);
void DGAnsHuntingRecordInfo_Current(const uint8_t* frame, int size);
