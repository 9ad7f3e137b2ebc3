#pragma once
// The storage answers of the arca battle, the chaos castle tournament, the cross-server
// battlefield (the devil square tournament's are in dsf_answers.h).
#include <cstdint>

void DGAnsArcaBattleIsTopRank(const uint8_t* frame, int size);
void DGAnsArcaBattleGuildMemberJoin(const uint8_t* frame, int size);
void DGAnsArcaBattleEnter(const uint8_t* frame, int size);
void DGAnsArcaBattleJoinMemberUnder(const uint8_t* frame, int size);
void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* frame, int size);
void DGAns_GetCCFPermission(const uint8_t* frame, int size);
void DGAnsCCFStageNotice(const uint8_t* frame, int size);
void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size);
void UBFRegisterAccountUserResult(const uint8_t* frame, int size);
void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size);
void DGAnsUBFGetReward(const uint8_t* frame, int size);

// C2 F4: the user's pet item records after his character was copied to the battlefield.
void GDReqCopyPetItemInfo(int index);
