#include "world/events/instanced/doppelganger.h"

void CDoppelGangerRenewal::MonsterAct(int /*index*/)
{
    // TODO(build): the doppelganger monster act comes with the instanced events.
}

void CDoppelGangerRenewal::AddRoomKill(int /*killerIndex*/)
{
    // TODO(build): the doppelganger room kill counter comes with the instanced events.
}

void CDoppelGangerRenewal::KillerSkillAttack(int /*killer*/, int /*skill*/, int /*target*/)
{
    // TODO(build): CDoppelGangerRenewal::KillerSkillAttack comes with the doppelganger of the instanced events.
}
