#include "world/events/siege/castle_siege.h"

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
