#include "world/events/siege/castle_deep_event.h"

CCastleDeepEvent g_CastleDeepEvent;

void CCastleDeepEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCastleDeepEvent::LoadData comes with the castle siege and faction wars.
}

void CCastleDeepEvent::SyncStartTime()
{
    // TODO(build): CCastleDeepEvent::SyncStartTime comes with the castle siege and faction wars.
}
