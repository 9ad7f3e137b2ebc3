#pragma once
// The devil square tournament on the storage link: the party check asked for a party master's entry (FD 00) and
// the answers to it, to the standings (FD 05) and to the reward request (FD 07).
#include <cstdint>

// C1 40 FD 00: the party of two to the storage service, for a party master's entry request.
void GDReqCanPartyEnter(int index);
void DG_DSF_CanPartyEnter(const uint8_t* frame, int size);
void DGAnsDSFGoFinalParty(const uint8_t* frame, int size);
void DG_DSF_GetReward(const uint8_t* frame, int size);
