#pragma once
// The devil square tournament on the storage link: the answers to the party check of a party master's entry
// (FD 00), to the standings (FD 05) and to the reward request (FD 07).
#include <cstdint>

void DG_DSF_CanPartyEnter(const uint8_t* frame, int size);
void DGAnsDSFGoFinalParty(const uint8_t* frame, int size);
void DG_DSF_GetReward(const uint8_t* frame, int size);
