// What the item pick-up, moves and creation ask of the instanced events before they are built.
#include "world/events/instanced/illusion_temple.h"

void CIllusionTempleEvent_Renewal::SetRelicsInventoryPos(int /*map*/, int /*index*/, int /*position*/)
{
    // TODO(build): the relics holder comes with the illusion temple of the instanced events.
}
