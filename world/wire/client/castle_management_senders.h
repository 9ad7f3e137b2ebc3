#pragma once
// The castle management answers to a client (head B2 05-10).
#include <cstdint>

void GCCastleNpcBuyResultSend(int index, int32_t result, int32_t number, int32_t npcIndex);
void GCCastleNpcRepairResultSend(int index, int32_t result, int32_t number, int32_t npcIndex, int32_t life,
                                 int32_t maxLife);
void GCCastleNpcUpgradeResultSend(int index, int32_t result, int32_t number, int32_t npcIndex, int32_t type,
                                  int32_t value);
void GCCastleTaxMoneyInfoSend(int index, uint8_t result, uint8_t chaosRate, uint8_t storeRate, int64_t treasury);
void GCCastleTaxRateChangeResultSend(int index, int32_t result, int32_t type, int32_t rate);
void GCCastleMoneyDrawOutResultSend(int index, int32_t result, int64_t treasury);
