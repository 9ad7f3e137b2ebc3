#include "world/events/world/cupons.h"

CCupons g_Cupons;

void CCupons::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCupons::LoadData comes with the boss zones and scheduled events.
}
