#include "world/events/siege/tvt_event.h"

CTvTEvent g_TvTEvent;

void CTvTEvent::Init()
{
    // TODO(build): CTvTEvent::Init comes with the castle siege and faction wars.
}

void CTvTEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CTvTEvent::LoadData comes with the castle siege and faction wars.
}

int CTvTEvent::IsPlayingTvTUser(int /*index*/)
{
    // TODO(build): CTvTEvent::IsPlayingTvTUser comes with the castle siege and faction wars.
    return 0;
}

int CTvTEvent::GetRespawnGate(int /*index*/)
{
    // TODO(build): the arena gates of the team sides come with the castle siege and faction wars.
    return -1;
}
