#include "world/events/world/medusa_event.h"

CMedusaEvent g_MedusaEvent;

void CMedusaEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CMedusaEvent::LoadData comes with the boss zones and scheduled events.
}

void CMedusaEvent::Init()
{
    // TODO(build): CMedusaEvent::Init comes with the boss zones and scheduled events.
}

void CMedusaEvent::MedusaBossInit()
{
    // TODO(build): CMedusaEvent::MedusaBossInit comes with the boss zones and scheduled events.
}
