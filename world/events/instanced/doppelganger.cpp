#include "world/events/instanced/doppelganger.h"

CDoppelGangerRenewal g_DoppleganerEvent;

void CDoppelGangerRenewal::Init()
{
    // TODO(build): CDoppelGangerRenewal::Init comes with the instanced events.
}

void CDoppelGangerRenewal::ReleaseMonster(int /*index*/, int /*room*/, int /*slot*/)
{
    // TODO(build): CDoppelGangerRenewal::ReleaseMonster comes with the instanced events.
}

void CDoppelGangerRenewal::LeaveRoomUser(int /*index*/)
{
    // TODO(build): CDoppelGangerRenewal::LeaveRoomUser comes with the instanced events.
}

int CDoppelGangerRenewal::GetDoppelgangerState(int /*index*/) const
{
    // TODO(build): the doppelganger instances (instanced events).
    return 0;
}
