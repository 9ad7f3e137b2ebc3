#pragma once
// The storage answers of the cross-server battlefield (those of the chaos castle tournament are in
// chaos_castle_final_answers.h, of the devil square tournament in dsf_answers.h, of the arca battle in
// arca_battle_answers.h).
#include <cstdint>

void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size);
void UBFRegisterAccountUserResult(const uint8_t* frame, int size);
void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size);
void DGAnsUBFGetReward(const uint8_t* frame, int size);
