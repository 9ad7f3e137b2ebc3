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
// ED 00, 01, 05 and EF 03-06: forwarded as they come (the client's name and index added).
void CGGuildMatchingListRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingSearchRecv(const uint8_t* packet, int length, int index);
void CGGuildMatchingCancelJoinRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingJoinStateRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingApplicantsRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingAcceptRecv(const uint8_t* packet, int length, int index);
void CGPartyMatchingCancelRecv(const uint8_t* packet, int length, int index);
