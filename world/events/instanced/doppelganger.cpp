#include "world/events/instanced/doppelganger.h"

CDoppelGangerRenewal g_DoppleganerEvent;

void CDoppelGangerRenewal::Init()
{
    // TODO(build): CDoppelGangerRenewal::Init comes with the instanced events.
}
