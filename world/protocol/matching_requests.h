#pragma once
// Guild and party matching requests (ED, EF).
#include <cstdint>

void CGGuildMatchingRegisterRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingDeleteRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingApplyRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingAcceptRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingWaitListRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingCancelRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingRegisterRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingListRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingApplyRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingRelayRecv(const uint8_t* packet, int length, int index);
