#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"

void CCastleSiege::DeleteDbNPC(int /*index*/, int /*flag*/)
{
    // TODO(build): CCastleSiege::DeleteDbNPC comes with the castle siege and faction wars.
}

int CCastleSiege::CheckCastleOwnerMember(int /*index*/)
{
    // TODO(build): the castle owner guild comes with the castle siege and faction wars.
    return 0;
}

int CCastleSiege::CheckCastleOwnerUnionMember(int /*index*/)
{
    // TODO(build): the castle owner union comes with the castle siege and faction wars.
    return 0;
}

// TODO(build): the game-master siege and defence commands come with the castle siege and faction wars.
void CCastleSiege::AdminCommand(int /*userIndex*/, int /*command*/, const char* /*word*/) {}
void CCrywolf::AdminCommand(int /*userIndex*/, int /*command*/) {}
