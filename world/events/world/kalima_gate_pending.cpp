#include "world/events/world/kalima_gate.h"

bool CKalimaGate::GetKalimaGateInfo(int /*userIndex*/, int& /*gateIndex*/, int& /*enterCount*/)
{
    // TODO(build): the Kalima gates come with the boss zones and scheduled events.
    return false;
}

int CKalimaGate::DeleteKalimaGate(int /*userIndex*/)
{
    // TODO(build): CKalimaGate::DeleteKalimaGate comes with the boss zones and scheduled events.
    return 0;
}
