#include "world/events/instanced/illusion_temple.h"

void CIllusionTempleEvent_Renewal::DropRelicsItem(int /*map*/, int /*index*/)
{
    // TODO(build): the relics drop comes with the illusion temple of the instanced events.
}

void CIllusionTempleEvent_Renewal::LeaveUser(int /*temple*/, int /*index*/)
{
    // TODO(build): the temple's leave comes with the illusion temple of the instanced events.
}
