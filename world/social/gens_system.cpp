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

bool GensSystem::IsMapBattleZone(int /*map*/)
{
    // TODO(build): the battle-zone map set comes with the social systems and chat.
    return false;
}

void GensSystem::ViewportChatSend(OBJECT_DATA* /*obj*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the faction-only viewport chat comes with the social systems and chat.
}
