#include "world/economy/cash_shop.h"

void CCashShop::GiveMonsterKillCoin(int /*monsterIndex*/)
{
    // TODO(build): CCashShop::GiveMonsterKillCoin comes with the cash shop of the economy and player services.
}
