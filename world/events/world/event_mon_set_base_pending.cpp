#include "world/events/world/event_mon_set_base.h"

bool CEventMonSetBase::IsEventMonster(int /*index*/) const
{
    // TODO(build): CEventMonSetBase::IsEventMonster comes with the boss zones and scheduled events.
    return false;
}

int CEventMonSetBase::GetMoveDistance(int /*index*/) const
{
    // TODO(build): the event spawn set's roaming distances come with the boss zones and scheduled events.
    return 0;
}

void CEventMonSetBase::RegenMonster(int /*index*/)
{
    // TODO(build): CEventMonSetBase::RegenMonster comes with the boss zones and scheduled events.
}
