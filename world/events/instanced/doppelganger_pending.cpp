#include "world/events/instanced/doppelganger.h"

void CDoppelGangerRenewal::MonsterAct(int /*index*/)
{
    // TODO(build): the doppelganger monster act comes with the instanced events.
}

void CDoppelGangerRenewal::AddRoomKill(int /*killerIndex*/)
{
    // TODO(build): the doppelganger room kill counter comes with the instanced events.
}
