#include "world/events/siege/acheron_guardian.h"

CAcheronGuardianEvent g_AcheronGuardianEvent;

void CAcheronGuardianEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CAcheronGuardianEvent::LoadData comes with the castle siege and faction wars.
}

int CAcheronGuardianEvent::IsActiveToday() const
{
    // TODO(build): CAcheronGuardianEvent::IsActiveToday comes with the castle siege and faction wars.
    return 0;
}
