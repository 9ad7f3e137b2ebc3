#include "world/events/world/last_man_standing.h"

int CLastManStanding::GetMapNumber() const
{
    // TODO(build): the last-man-standing map comes with the boss zones and scheduled events.
    return -1;
}

int CLastManStanding::GetState() const
{
    // TODO(build): the last-man-standing state comes with the boss zones and scheduled events.
    return 0;
}

int CLastManStanding::GetRoomState(int /*room*/) const
{
    // TODO(build): the last-man-standing rooms come with the boss zones and scheduled events.
    return 0;
}
