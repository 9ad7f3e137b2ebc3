#include "world/events/world/last_man_standing.h"

CLastManStanding g_LastManStanding;

void CLastManStanding::LoadData(const std::string& /*path*/)
{
    // TODO(build): CLastManStanding::LoadData comes with the boss zones and scheduled events.
}

void CLastManStanding::AddRegistrationNpc()
{
    // TODO(build): CLastManStanding::AddRegistrationNpc comes with the boss zones and scheduled events.
}

bool CLastManStanding::IsInRunningRoom(int /*index*/, int /*roomUserIndex*/) const
{
    // TODO(build): the event map and the room states come with the boss zones and scheduled events.
    return false;
}
