#pragma once
// The storage answers of the arca battle, the cross-server battlefield and the devil square tournament.
#include <cstdint>

void DGAnsArcaBattleIsTopRank(const uint8_t* frame, int size);
void DGAnsArcaBattleGuildMemberJoin(const uint8_t* frame, int size);
void DGAnsArcaBattleEnter(const uint8_t* frame, int size);
void DGAnsArcaBattleJoinMemberUnder(const uint8_t* frame, int size);
void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size);
void UBFRegisterAccountUserResult(const uint8_t* frame, int size);
void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size);
void DGAnsUBFGetReward(const uint8_t* frame, int size);
void DG_DSF_CanPartyEnter(const uint8_t* frame, int size);
void DGAnsDSFGoFinalParty(const uint8_t* frame, int size);
void DG_DSF_GetReward(const uint8_t* frame, int size);

// C2 F4: the user's pet item records after his character was copied to the battlefield.
void GDReqCopyPetItemInfo(int index);
