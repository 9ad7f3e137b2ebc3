// The reward storage's request that the item bags call; it comes with the economy and player services.
#include "world/economy/vuziruv_case.h"

CVuziruvCase g_VuziruvCase;

void CVuziruvCase::GDReqAddItemToStorage(int /*index*/, const VUZIRUV_CASE_ITEM& /*item*/, int /*expireDays*/)
{
    // TODO(build): CVuziruvCase::GDReqAddItemToStorage comes with the reward storage of the economy subsystem.
}
