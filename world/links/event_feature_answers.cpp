#include "world/links/event_feature_answers.h"

void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAns_GetCCFPermission(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}

void DGAnsCCFStageNotice(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (event and feature storage answers)
}
