#pragma once
// Castle management, siege weapons, hunt zone and crywolf messages (B2 05-12, B3, B5, B7, B9);
// the crywolf messages (BD) are in crywolf_requests.h.
#include <cstdint>

// The zen a repair costs: a gate pays half its missing life and a million per defence level, a statue a million
// per defence and recovery level and three tenths of its missing life (single precision, truncated).
int32_t CastleNpcRepairCost(int32_t number, int32_t defenseLevel, int32_t recoveryLevel, int32_t maxLife, int32_t life);

void CGReqNpcBuy(const uint8_t* packet, int length, int index);
void CGReqNpcRepair(const uint8_t* packet, int length, int index);
void CGReqNpcUpgrade(const uint8_t* packet, int length, int index);
void CGReqTaxMoneyInfo(const uint8_t* packet, int length, int index);
void CGReqTaxRateChange(const uint8_t* packet, int length, int index);
void CGReqMoneyDrawOut(const uint8_t* packet, int length, int index);
void CGReqCsGateOperate(const uint8_t* packet, int length, int index);
void CGReqNpcDbList(const uint8_t* packet, int length, int index);
void CGCastleGuildListRecv(const uint8_t* packet, int length, int index);
void CGSiegeWeaponFireRecv(const uint8_t* packet, int length, int index);
void CGSiegeWeaponImpactRecv(const uint8_t* packet, int length, int index);
void CGCastleOwnerMarkRecv(const uint8_t* packet, int length, int index);
void CGCastleHuntZoneEnterRecv(const uint8_t* packet, int length, int index);
