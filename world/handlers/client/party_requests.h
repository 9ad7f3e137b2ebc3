#pragma once
// Party requests, the member list and leaving (heads 40-43).
#include <cstdint>

void CGPartyRequestRecv(const uint8_t* packet, int length, int index);
void CGPartyRequestResultRecv(const uint8_t* packet, int length, int index);
// Leaving the party (head 43); byRequest: the user asked for it himself.
void CGPartyLeaveRecv(const uint8_t* packet, int length, int index, bool byRequest);
// A closing user who is a member of his party leaves it as if he had asked to.
void gObjPartyLeaveOnClose(int index);
