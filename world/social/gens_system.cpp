#include "world/social/gens_system.h"

GensSystem g_GensSystem;

void GensSystem::LoadData(const std::string& /*path*/)
{
    // TODO(build): GensSystem::LoadData comes with the social systems and chat.
}

int GensSystem::GetUserInfluence(OBJECT_DATA* /*obj*/)
{
    // TODO(build): GensSystem::GetUserInfluence comes with the social systems and chat.
    return 0;
}

void GensSystem::GCSendGensInfo(OBJECT_DATA* /*obj*/)
{
    // TODO(build): GensSystem::GCSendGensInfo comes with the social systems and chat.
}

void GensSystem::GCSendGensInfluenceViewport(OBJECT_DATA* /*obj*/)
{
    // TODO(build): GensSystem::GCSendGensInfluenceViewport comes with the social systems and chat.
}
