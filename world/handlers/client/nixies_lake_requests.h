#pragma once
// The Nixie lake boss zone's requests of the client (C1 76): the entry check (01), the entry (02), the answer
// to an invitation (03) and the ice breath's hit report (10).
#include <cstdint>

void CGNixiesEnterCheckRecv(const uint8_t* packet, int length, int index);
void CGNixiesConfirmEnterRecv(const uint8_t* packet, int length, int index);
void CGNixiesInviteAnswerRecv(const uint8_t* packet, int length, int index);
void CGNixiesIceBreathHitRecv(const uint8_t* packet, int length, int index);
