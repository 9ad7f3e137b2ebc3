#include "world/events/world/exp_event.h"

CExpEvent g_ExpEvent;

void CExpEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CExpEvent::LoadData comes with the boss zones and scheduled events.
}

void CExpEvent::Init()
{
    // TODO(build): CExpEvent::Init comes with the boss zones and scheduled events.
}
