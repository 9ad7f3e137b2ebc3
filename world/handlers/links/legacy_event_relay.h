#pragma once
// The answers of the older events kept at the storage service (heads BD and BE).
#include <cstdint>

// BD 02: the remaining blood castle entries of the day.
void KsAnsBloodCastleEnterCount(const uint8_t* frame, int size);
// The BE family by its sub code.
void KsEventRelayCore(uint8_t subCode, const uint8_t* frame, int size);

// BE 17: registers the hidden treasure box prize of the user with the storage service.
void GDReqHiddenTreasureBoxGift(int index);
// The client's D0 10 (a Christmas visit, BE 21) and 9F 02 (the blood-castle entries left, BD 02): each asks the
// storage service for a playing user.
void GDReqXMasVisit(const uint8_t* packet, int length, int index);
void GDReqBloodCastleEnterCount(const uint8_t* packet, int length, int index);
