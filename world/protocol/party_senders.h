#pragma once
// Party senders.

// the positions of the party members, for a playing user in a party that asked for them
void GCPartyMemberPosSend(int index);
// the member list C1 42 to every member of the party, then their buff lists
void GCPartyListSendAllMembers(int partyNumber);
