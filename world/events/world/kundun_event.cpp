#include "world/events/world/kundun_event.h"

CKundunEvent g_KundunEvent;

void CKundunEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CKundunEvent::LoadData comes with the boss zones and scheduled events.
}

void CKundunEvent::Init()
{
    // TODO(build): CKundunEvent::Init comes with the boss zones and scheduled events.
}

void CKundunEvent::KundunBossInit()
{
    // TODO(build): CKundunEvent::KundunBossInit comes with the boss zones and scheduled events.
}
