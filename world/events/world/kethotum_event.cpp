#include "world/events/world/kethotum_event.h"

CKethotumEvent g_KethotumEvent;

void CKethotumEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CKethotumEvent::LoadData comes with the boss zones and scheduled events.
}

void CKethotumEvent::Init()
{
    // TODO(build): CKethotumEvent::Init comes with the boss zones and scheduled events.
}
