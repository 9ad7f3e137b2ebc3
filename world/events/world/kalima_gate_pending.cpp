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

int CKalimaGate::CreateKalimaGate(int /*userIndex*/, int /*level*/, int /*x*/, int /*y*/)
{
    // TODO(build): CKalimaGate::CreateKalimaGate comes with the Kalima gates of the boss zones and events.
    return 0;
}

int CKalimaGate::GetKalimaGateLevel(int /*userIndex*/)
{
    // TODO(build): the Kalima level comes with the Kalima gates of the boss zones and events.
    return -1;
}

void CKalimaGate::CheckGateVanish(int /*gateIndex*/)
{
    // TODO(build): the gate's vanish check comes with the boss zones and scheduled events.
}

void CKalimaGate::CheckNextMapGateVanish(int /*gateIndex*/)
{
    // TODO(build): the next-map gate's vanish check comes with the boss zones and scheduled events.
}

void CKalimaGate::CreateNextMapGate(int /*bossIndex*/, int /*killerIndex*/)
{
    // TODO(build): the next-map gate comes with the boss zones and scheduled events.
}
