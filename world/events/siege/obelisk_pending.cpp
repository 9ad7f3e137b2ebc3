#include "world/events/siege/acheron_guardian.h"

void CAcheronGuardianEvent::DestroyObelisk(OBJECT_DATA* /*destroyer*/)
{
    // TODO(build): CAcheronGuardianEvent::DestroyObelisk comes with the castle siege and faction wars.
}
