#include "world/economy/economy_storage_answers.h"

void DGAnsEvoCommand(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsVyrHelperData(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopRecievePointRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsHuntingRecordInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsHuntingRecordInfo_Current(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}
