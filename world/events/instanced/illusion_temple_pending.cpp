#include "world/events/instanced/illusion_temple.h"

void CIllusionTempleEvent_Renewal::ClearTempleObjects()
{
    // TODO(build): the temples' object indexes come with the instanced events.
}

void CIllusionTempleEvent_Renewal::LeaveUser(int /*temple*/, int /*index*/)
{
    // TODO(build): the temple's leave comes with the illusion temple of the instanced events.
}

int CIllusionTempleEvent_Renewal::IsProtectedUser(int /*slot*/, int /*map*/) const
{
    // TODO(build): the temple user slots come with the instanced events.
    return 0;
}
