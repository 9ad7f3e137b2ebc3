#pragma once
// The extended storage answers of the gens factions.
#include <cstdint>

void QuorinAnsGensInfo(const uint8_t* frame, int size);
void QuorinAnsGensJoin(const uint8_t* frame, int size);
void QuorinAnsGensLeave(const uint8_t* frame, int size);
void QuorinAnsGensAbusingInfo(const uint8_t* frame, int size);
void QuorinAnsGensReward(const uint8_t* frame, int size);
void QuorinAnsGensRewardDay(const uint8_t* frame, int size);
