#pragma once
// The castle-siege requests of head 0x80 to the storage service that a player's action starts. A negative
// group, or a player index outside the object table, sends nothing.
#include <cstdint>

void GDReqCastleNpcBuy(int group, int index, int number, int npcIndex, int defenseLevel, int recoveryLevel, int maxLife,
                       int life, uint8_t x, uint8_t y, uint8_t dir, int price);
void GDReqCastleNpcUpgrade(int group, int index, int number, int npcIndex, int type, int value, int upgradeIndex);
void GDReqSiegeDateChange(int group, int startYear, int startMonth, int startDay, int endYear, int endMonth,
                          int endDay);
void GDReqGuildMarkRegInfo(int group, int index);
void GDReqRegAttackGuild(int group, int index);
void GDReqRegGuildMark(int group, int index, int position);
void GDReqGuildSetGiveUp(int group, int index, int giveUp);
