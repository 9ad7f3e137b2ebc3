#pragma once
// The storage answers of the chaos castle tournament and the cross-server battlefield (those of the devil square
// tournament are in dsf_answers.h, those of the arca battle in arca_battle_answers.h).
#include <cstdint>

void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* frame, int size);
void DGAns_GetCCFPermission(const uint8_t* frame, int size);
void DGAnsCCFStageNotice(const uint8_t* frame, int size);
void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size);
void UBFRegisterAccountUserResult(const uint8_t* frame, int size);
void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size);
void DGAnsUBFGetReward(const uint8_t* frame, int size);

// C2 F4: the user's pet item records after his character was copied to the battlefield.
void GDReqCopyPetItemInfo(int index);
