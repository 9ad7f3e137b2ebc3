#include "world/events/instanced/illusion_temple.h"

int CIllusionTempleEvent_Renewal::IsProtectedUser(int /*slot*/, int /*map*/) const
{
    // TODO(build): the temple user slots come with the instanced events.
    return 0;
}
