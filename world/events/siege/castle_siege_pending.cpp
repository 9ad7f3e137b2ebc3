#include "world/events/siege/castle_siege.h"

void CCastleSiege::DeleteDbNPC(int /*index*/, int /*flag*/)
{
    // TODO(build): CCastleSiege::DeleteDbNPC comes with the castle siege and faction wars.
}
