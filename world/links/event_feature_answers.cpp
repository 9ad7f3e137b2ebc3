#include "world/links/event_feature_answers.h"

void DGAnsArcaBattleIsTopRank(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsArcaBattleGuildMemberJoin(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsArcaBattleEnter(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsArcaBattleJoinMemberUnder(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsUBFAccountUserInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void UBFRegisterAccountUserResult(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsSetReceivedWinnerItem(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsUBFGetReward(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DG_DSF_CanPartyEnter(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsDSFGoFinalParty(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DG_DSF_GetReward(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void GDReqCopyPetItemInfo(int /*index*/)
{
    // TODO(build): the pet item records of a battlefield copy (event and feature storage answers)
}
