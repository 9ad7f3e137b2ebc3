#include "world/economy/economy_storage_answers.h"

void DGCashShopRecievePointRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}
