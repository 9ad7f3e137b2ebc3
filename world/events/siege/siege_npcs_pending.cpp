#include "world/events/siege/siege_npcs.h"

int CCrywolfAltar::GetAltarUserIndex(int /*altarClass*/)
{
    // TODO(build): the altars' contracted players come with the Crywolf defence (castle siege and faction wars).
    return -1;
}
