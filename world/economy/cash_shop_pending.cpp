#include "world/economy/cash_shop.h"

bool CCashShop::IsNoRepairCashItem(int /*code*/)
{
    // TODO(build): the cash-shop item list comes with the cash shop of the economy and player services.
    return false;
}
