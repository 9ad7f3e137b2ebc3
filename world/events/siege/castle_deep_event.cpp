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

void CCastleDeepEvent::ClearAssaultMonsters()
{
    // TODO(build): the assault's monsters (mark 62) on map 30 come with the castle-map assault of a later issue.
}
