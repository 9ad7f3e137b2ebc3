#include "storage/services/guild_registry.h"

int KsGuildRegistry::LoadGuilds(CQuery&, CQuery&)
{
    // TODO(build): the guild registry load (guilds, members, unions and rivals)
    return 1;
}

void KsGuildRegistry::ClearMemberListSent()
{
    // TODO(build): clear MemberListSent of every guild of the registry
}

bool KsGuildRegistry::SetMemberOffline(const char*, const char*)
{
    // TODO(build): mark the registry's member offline (server 255, index -1)
    return false;
}
