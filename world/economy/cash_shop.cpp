#include "world/economy/cash_shop.h"

CCashShop g_CashShop;

void CCashShop::LoadPackageList(const std::string& /*path*/)
{
    // TODO(build): CCashShop::LoadPackageList comes with the economy and player services.
}

void CCashShop::LoadProductList(const std::string& /*path*/)
{
    // TODO(build): CCashShop::LoadProductList comes with the economy and player services.
}

void CCashShop::LoadMonsterRewardCoin(const std::string& /*path*/)
{
    // TODO(build): CCashShop::LoadMonsterRewardCoin comes with the economy and player services.
}
