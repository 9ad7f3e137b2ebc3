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
