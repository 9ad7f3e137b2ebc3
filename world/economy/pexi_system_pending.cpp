#include "world/economy/pexi_system.h"

void CPexiSystem::ResetAttackTarget(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPexiSystem::ResetAttackTarget comes with the companions of the economy and player services.
}

void CPexiSystem::SetDestinationMap(OBJECT_DATA* /*obj*/, int /*map*/)
{
    // TODO(build): CPexiSystem::SetDestinationMap comes with the companions of the economy and player services.
}
