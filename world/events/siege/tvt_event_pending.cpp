#include "world/events/siege/tvt_event.h"

bool CTvTEvent::AreTeammates(int /*a*/, int /*b*/)
{
    // TODO(build): the team-battle arenas come with the castle siege and faction wars.
    return false;
}
