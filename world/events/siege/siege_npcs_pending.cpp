#include "world/events/siege/siege_npcs.h"

void CMercenary::Act(int /*index*/)
{
    // TODO(build): the mercenary act comes with the castle siege and faction wars.
}
