#pragma once
// The storage answers of the chaos castle tournament, the cross-server battlefield and the devil square
// tournament (those of the arca battle are in arca_battle_answers.h).
#include <cstdint>

void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* frame, int size);
void DGAns_GetCCFPermission(const uint8_t* frame, int size);
void DGAnsCCFStageNotice(const uint8_t* frame, int size);
void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size);
void UBFRegisterAccountUserResult(const uint8_t* frame, int size);
void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size);
void DGAnsUBFGetReward(const uint8_t* frame, int size);
void DG_DSF_CanPartyEnter(const uint8_t* frame, int size);
void DGAnsDSFGoFinalParty(const uint8_t* frame, int size);
void DG_DSF_GetReward(const uint8_t* frame, int size);

// C2 F4: the user's pet item records after his character was copied to the battlefield.
void GDReqCopyPetItemInfo(int index);
