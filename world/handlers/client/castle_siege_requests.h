#pragma once
// Castle siege registration and state messages (B2 01, 02, 04, 1B, 1D, 1F).
#include <cstdint>

void CGCastleSiegeRegisterRecv(const uint8_t* packet, int length, int index);
void CGCastleSiegeGiveUpRecv(const uint8_t* packet, int length, int index);
void CGCastleMarkRegisterRecv(const uint8_t* packet, int length, int index);
void CGCastleSideLeaderRecv(const uint8_t* packet, int length, int index);
void CGCastleSideCommandRecv(const uint8_t* packet, int length, int index);
void CGCastleHuntZoneSwitchRecv(const uint8_t* packet, int length, int index);
void CGCastleGuildMarkRegInfoRecv(const uint8_t* packet, int length, int index);
