#pragma once
// Devil square final entry (DB 01 after the storage service's check), agreement and standings list (DB 02, DB 03).
#include <cstdint>

struct OBJECT_DATA;


void CGReqDSFCanPartyEnter(const uint8_t* packet, int length, int index);
// C1 40 FD 00: the party of two to the storage service, for a party master's entry request.
void GDReqCanPartyEnter(int index);
// The party entry once the storage service let the party in: checks, registration and the question to both.
void CGReqDSFEnter(int index);
void CGReqAcceptEnterDSF(const uint8_t* packet, int length, int index);
void CGReqDSFGoFinalParty(const uint8_t* packet, int length, int index);
// C1 DB 00: the tournament's schedule, for a user on the market map.
void CGReqDSFSchedule(const uint8_t* packet, int length, int index);
// C1 DB 09 (byte 4 = 4): the final's reward, asked of the storage service.
void GDReqGetReward(const uint8_t* packet, int length, int index);
// The object of a request or answer when it is a playing user, else nullptr.
OBJECT_DATA* DsfPlayingUser(int index);
// C1 DB 01: the entry's result, with the user's name.
void DsfSendEntryAnswer(int index, uint8_t result);
