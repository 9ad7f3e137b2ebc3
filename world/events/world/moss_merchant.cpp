#include "world/events/world/moss_merchant.h"

CMossMerchant g_MossMerchant;

void CMossMerchant::LoadData(const std::string& /*path*/)
{
    // TODO(build): CMossMerchant::LoadData comes with the boss zones and scheduled events.
}

void CMossMerchant::LoadItemData(const std::string& /*path*/)
{
    // TODO(build): CMossMerchant::LoadItemData comes with the boss zones and scheduled events.
}

void CMossMerchant::ResetEvent()
{
    // TODO(build): CMossMerchant::ResetEvent comes with the boss zones and scheduled events.
}
