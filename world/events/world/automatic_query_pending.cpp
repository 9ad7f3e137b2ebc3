#include "world/events/world/automatic_query.h"

void CAutomaticQuery::SyncStartTime()
{
    // TODO(build): the next start of the automatic query comes with the boss zones and scheduled events.
}
