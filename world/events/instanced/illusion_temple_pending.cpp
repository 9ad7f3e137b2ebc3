#include "world/events/instanced/illusion_temple.h"

void CIllusionTempleEvent_Renewal::ClearTempleObjects()
{
    // TODO(build): the temples' object indexes come with the instanced events.
}
