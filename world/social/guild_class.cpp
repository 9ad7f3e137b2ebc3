#include "world/social/guild_class.h"

CGuildClass gGuildClass;

GUILD_DATA* CGuildClass::FindGuildByName(const char* /*name*/)
{
    // TODO(build): the name map of the registry (social systems and chat).
    return nullptr;
}

GUILD_DATA* CGuildClass::AddGuild(int32_t /*number*/, const char* /*name*/, const uint8_t* /*mark*/,
                                  const char* /*master*/, int32_t /*score*/)
{
    // TODO(build): the record, the list and both maps (social systems and chat).
    return nullptr;
}

GUILD_DATA* CGuildClass::FindGuildByNumber(int32_t /*number*/)
{
    // TODO(build): the number map of the registry (social systems and chat).
    return nullptr;
}
