#pragma once
// The extended storage answers of unions and rivals.
#include <cstdint>

void QuorinAnsRelationShipJoin(const uint8_t* frame, int size);
void QuorinAnsRelationShipBreakOff(const uint8_t* frame, int size);
void QuorinAnsRelationShipNotification(const uint8_t* frame, int size);
void QuorinAnsUnionList(const uint8_t* frame, int size);
void QuorinAnsKickOutUnionMember(const uint8_t* frame, int size);
