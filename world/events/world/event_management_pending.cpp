#include "world/events/world/event_management.h"

bool GetRandomFreePositionInBox(int /*map*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int16_t& /*x*/,
                                int16_t& /*y*/)
{
    // TODO(build): GetRandomFreePositionInBox comes with the boss zones and scheduled events.
    return false;
}
