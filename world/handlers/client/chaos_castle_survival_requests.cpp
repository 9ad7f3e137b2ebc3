#include "world/handlers/client/chaos_castle_survival_requests.h"

#include "world/events/instanced/chaos_castle_final.h"

void CGReqCCF_EnterCheck(const uint8_t* /*packet*/, int /*length*/, int index)
{
    g_ChaosCastleFinal.CGReqCCF_EnterCheck(index);
}

void CGReq_CCF_Ranking(const uint8_t* packet, int length, int index)
{
    g_ChaosCastleFinal.CGReq_CCF_Ranking(packet, length, index);
}

void CGReqCCF_Position(const uint8_t* /*packet*/, int /*length*/, int index)
{
    g_ChaosCastleFinal.CGReqCCF_Position(index);
}
