#include "world/events/siege/crywolf.h"

CCrywolf g_Crywolf;
CCrywolfSync g_CrywolfSync;

void CCrywolf::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCrywolf::LoadData comes with the castle siege and faction wars.
}
