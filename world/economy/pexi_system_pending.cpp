#include "world/economy/pexi_system.h"

void CPexiSystem::SetDestinationMap(OBJECT_DATA* /*obj*/, int /*map*/)
{
    // TODO(build): CPexiSystem::SetDestinationMap comes with the companions of the economy and player services.
}

bool CPexiSystem::CheckAttackOption(OBJECT_DATA* /*obj*/, int /*type*/, int& /*value*/, OBJECT_DATA* /*target*/)
{
    // TODO(build): CPexiSystem::CheckAttackOption comes with the companions of the economy subsystem.
    return false;
}

void CPexiSystem::SetAttackOptionTargets(OBJECT_DATA* /*obj*/, int /*target*/)
{
    // TODO(build): the companion option slots come with the companions of the economy subsystem.
}

void CPexiSystem::WearDownEquipped(OBJECT_DATA* /*obj*/, int /*damage*/)
{
    // TODO(build): CPexiSystem::WearDownEquipped comes with the companions of the economy subsystem.
}
