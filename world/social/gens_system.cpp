#include "world/social/gens_system.h"

GensSystem g_GensSystem;

void GensSystem::LoadData(const std::string& /*path*/)
{
    // TODO(build): GensSystem::LoadData comes with the social systems and chat.
}
