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

// TODO(build): the registration rules, the registered users and the registration come with the last man
// standing of the boss zones and scheduled events (issue 67).
bool CLastManStanding::GetRegistration(LmsRegistration& /*out*/) const
{
    return false;
}

bool CLastManStanding::IsRegisteredUser(int /*index*/) const
{
    return false;
}

bool CLastManStanding::RegisterUser(int /*index*/)
{
    return false;
}
