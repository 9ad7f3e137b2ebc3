#pragma once
// The union and rival requests and answers of the extended storage service.
#include <cstdint>

constexpr int kRelationAnswerSize = 20;

// E5 and E6: both users must be in a guild; kind 1 union, 2 rival.
void GDReqRelationShipJoin(int requester, int target, uint8_t kind);
void GDReqRelationShipBreakOff(int requester, int target, uint8_t kind);
// E6 kind 1: the requester's guild leaves the union of that master guild.
void GDReqUnionBreakOff(int requester, int32_t unionMasterNumber);

// A relation result of 0 or 0x10 means the relation did not change.
bool RelationUnchanged(uint8_t relationResult);

void QuorinAnsRelationShipJoin(const uint8_t* frame, int size);
void QuorinAnsRelationShipBreakOff(const uint8_t* frame, int size);
void QuorinAnsUnionBreakOff(const uint8_t* frame, int size);
void QuorinAnsRelationShipNotification(const uint8_t* frame, int size);
void QuorinAnsUnionList(const uint8_t* frame, int size);
void QuorinAnsKickOutUnionMember(const uint8_t* frame, int size);
