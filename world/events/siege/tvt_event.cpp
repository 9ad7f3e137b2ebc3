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
