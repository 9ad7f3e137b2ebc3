#pragma once
// Attacks, actions and skill use of the client (heads 18, 19, 1B, 1E, 4A, 4B, D3, DF).
#include <cstdint>

void CGActionRecv(const uint8_t* packet, int length, int index);
void CGMagicAttack(const uint8_t* packet, int length, int index);
void CGMagicCancelRecv(const uint8_t* packet, int length, int index);
void CGDurationMagicRecv(const uint8_t* packet, int length, int index);
void CGRageAttack(const uint8_t* packet, int length, int index);
void CGRageTargetListRecv(const uint8_t* packet, int length, int index);
void CGMultiSkillAttackRecv(const uint8_t* packet, int length, int index);
void CGAttack(const uint8_t* packet, int length, int index);
