#include "world/events/instanced/doppelganger.h"

void CDoppelGangerRenewal::KillerSkillAttack(int /*killer*/, int /*skill*/, int /*target*/)
{
    // TODO(build): CDoppelGangerRenewal::KillerSkillAttack comes with the doppelganger of the instanced events.
}
