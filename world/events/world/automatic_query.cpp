#include "world/events/world/automatic_query.h"

CAutomaticQuery g_AutomaticQuery;

void CAutomaticQuery::LoadData(const std::string& /*path*/)
{
    // TODO(build): CAutomaticQuery::LoadData comes with the boss zones and scheduled events.
}

void CAutomaticQuery::Init()
{
    // TODO(build): CAutomaticQuery::Init comes with the boss zones and scheduled events.
}
