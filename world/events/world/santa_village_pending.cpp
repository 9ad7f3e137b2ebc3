#include "world/events/world/santa_village.h"

void CSantaVillage::SyncStartTime()
{
    // TODO(build): the next start of the Santa village comes with the boss zones and scheduled events.
}
