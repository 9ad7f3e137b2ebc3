// The player-service operations that experience and death call; they come with the economy and player
// services.
#include "world/economy/cash_shop.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_guide.h"

CPlayGuide g_PlayGuide;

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

bool CCashShop::IsCashItem(int /*code*/)
{
    // TODO(build): the cash-shop item codes come with the cash shop.
    return false;
}

bool CPlayGuide::SearchGuideOption(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPlayGuide::SearchGuideOption comes with the play guide.
    return true;
}
