#include "storage/services/friend_system.h"

int CFriendSystem::Connect()
{
    // TODO(build): the friend system's database link and online records
    return 1;
}

void CFriendSystem::CharacterClose(const char*)
{
    // TODO(build): send state 255 to the character's friends and remove its record
}
