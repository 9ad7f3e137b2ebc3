#pragma once
// Party senders.
#include <cstdint>

// The party member list to the user (head 42).
void GCPartyListSend(int index);
// the member list C1 42 to every member of the party, then their buff lists
void GCPartyListSendAllMembers(int partyNumber);
// C1 04 41: the result of a party request
void GCPartyResultSend(int index, uint8_t result);
