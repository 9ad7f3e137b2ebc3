#include "world/economy/play_time_event.h"

CPlayTimeEvent g_PlayTimeEvent;

void CPlayTimeEvent::LoadPlayTimeEvent()
{
    // TODO(build): CPlayTimeEvent::LoadPlayTimeEvent comes with the economy and player services.
}

bool CPlayTimeEvent::IsEnabled() const
{
    // TODO(build): the enable setting of PlayTimeEvent.ini (economy and player services)
    return false;
}
