#include "world/economy/shop_mng.h"

CShopMng g_ShopMng;

void CShopMng::LoadShopList(const std::string& /*path*/)
{
    // TODO(build): CShopMng::LoadShopList comes with the economy and player services.
}
