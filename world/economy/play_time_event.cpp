#include "world/economy/play_time_event.h"

CPlayTimeEvent g_PlayTimeEvent;

void CPlayTimeEvent::LoadPlayTimeEvent()
{
    // TODO(build): CPlayTimeEvent::LoadPlayTimeEvent comes with the economy and player services.
}
