#pragma once
// Figures told to players: master level-ups, monster life, container sell prices, speed caps, party buffs
// and positions, experience rates, chat colours, the Ruud balance and debuff effects.
#include <cstdint>

struct OBJECT_DATA;

void GCMasterLevelUpSend(OBJECT_DATA* lpObj);
// FA 05 to the receiver, then to the monster's viewers.
void GCMonsterStatusSend(OBJECT_DATA* receiver, OBJECT_DATA* monster);
void GCMonsterLifeSend(int receiver, int monster, int maxLife, int life);
void GCChaosBoxPriceListSend(OBJECT_DATA* lpObj);
void GCInventoryPriceListSend(OBJECT_DATA* lpObj);
void GCCharacterInfoRefreshSend(OBJECT_DATA* lpObj);
void GCPartyMemberBuffListSend(OBJECT_DATA* lpObj);
void GCPartyMemberPositionSend(OBJECT_DATA* lpObj);
void GCExpRateInfoSend(OBJECT_DATA* lpObj);
void GCChatColorsSend(OBJECT_DATA* lpObj);
void GCRuudAmountSend(OBJECT_DATA* lpObj, int32_t balance, int32_t gain, uint8_t flag);
void GCDebuffEffectSend(OBJECT_DATA* lpObj, int value1, int value2);
