#include "world/links/account_value_answers.h"

void DGInGameShopPointRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (account and character values)
}
