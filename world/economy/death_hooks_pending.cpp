// The player-service operations that experience and death call; they come with the economy and player
// services.
#include "world/economy/hunting_record.h"
#include "world/economy/pexi_system.h"

void CPexiSystem::ResetAttackTarget(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPexiSystem::ResetAttackTarget comes with the companions.
}

void CPexiSystem::CountMonsterKill(OBJECT_DATA* /*obj*/, int /*monsterClass*/)
{
    // TODO(build): CPexiSystem::CountMonsterKill comes with the companions.
}

void CPexiSystem::CheckPexiConditionLevel(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPexiSystem::CheckPexiConditionLevel comes with the companions.
}

void CHuntingRecord::AddHuntingExp(int /*user*/, int /*monsterClass*/, int64_t /*experience*/)
{
    // TODO(build): CHuntingRecord::AddHuntingExp comes with the hunting records.
}
