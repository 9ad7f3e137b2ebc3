#include "world/economy/shop_mng.h"

void CShopMng::PlaceShopNpcs()
{
    // TODO(build): CShopMng::PlaceShopNpcs comes with the economy and player services.
}
