#pragma once
// Attacks, actions and skill use of the client (heads DF, 18, 19, 4A, 4B, 1B, 1E, D3). Monster AI, offline
// levelling and bots call some of them with frames they build.
#include <cstdint>

struct OBJECT_DATA;

// DF: 3 target (high byte first), 5 action, 6 direction.
void CGAttack(const uint8_t* packet, int length, int index);
// 18: 3 direction (0-7), 4 action; 5 bytes.
void CGActionRecv(const uint8_t* packet, int length, int index);
// 19: 3 target high, 4 skill high, 5 target low, 6 skill low.
void CGMagicAttack(const uint8_t* packet, int length, int index);
// 4A: the layout of 19.
void CGRageAttack(const uint8_t* packet, int length, int index);
// 4B: 3 skill, 5 target (both high byte first).
void CGRageTargetListRecv(const uint8_t* packet, int length, int index);
// 1B: 3 skill (high byte first).
void CGMagicCancelRecv(const uint8_t* packet, int length, int index);
// 1E: 3 X, 4 skill high, 5 Y, 6 skill low, 7 direction, 8 target high, 10 target low, 11 target position,
// 12 duration key (0-60).
void CGDurationMagicRecv(const uint8_t* packet, int length, int index);
// D3: 3 skill high, 4 target count (1-5), 5 skill low, 7 multi-hit serial, from 9 three bytes per target:
// target high, duration key, target low. flag goes on to the attack resolution.
void CGMultiSkillAttackRecv(const uint8_t* packet, int length, int index);
void CGMultiSkillAttackRecv(const uint8_t* packet, int length, int index, int flag);

constexpr int DURATION_KEY_COUNT = 60;
// The tick a duration key (1-60) was stamped with, 0 when the key is out of range or unstamped.
uint32_t DurationKeyTick(const OBJECT_DATA& o, int key);
