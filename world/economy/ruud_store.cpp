#include "world/economy/ruud_store.h"

CRuudStore g_RuudStore;

void CRuudStore::LoadRuudShop(const std::string& /*path*/)
{
    // TODO(build): CRuudStore::LoadRuudShop comes with the economy and player services.
}
