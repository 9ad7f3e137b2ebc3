#include "world/events/siege/castle_siege.h"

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
