#include "world/events/world/vyr_rummy.h"

bool CVyrRummyMng::IsEventEnabled() const
{
    // TODO(build): the card game's EventEnable setting comes with the boss zones and scheduled events.
    return false;
}
