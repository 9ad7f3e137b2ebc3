#include "world/events/world/vyr_rummy.h"

bool CVyrRummyMng::IsEventEnabled() const
{
    // TODO(build): the card game's EventEnable setting comes with the boss zones and scheduled events.
    return false;
}

void CVyrRummyMng::CGReqEventInvenOpen(int /*index*/)
{
    // TODO(build): the card game's event window comes with the world events (issue 67); it is reached only while
    // the game's event is on.
}
