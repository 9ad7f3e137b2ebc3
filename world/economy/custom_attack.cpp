#include "world/economy/custom_attack.h"

CCustomAttack g_CustomAttack;

void CCustomAttack::LoadOffLevelling(const std::string& /*path*/)
{
    // TODO(build): CCustomAttack::LoadOffLevelling comes with the economy and player services.
}

void CCustomAttack::LoadPerMapAdjustments(const std::string& /*path*/)
{
    // TODO(build): CCustomAttack::LoadPerMapAdjustments comes with the economy and player services.
}

void CCustomAttack::LoadSkillList(const std::string& /*path*/)
{
    // TODO(build): CCustomAttack::LoadSkillList comes with the economy and player services.
}

void CCustomAttack::AutoPickUp(int /*index*/, int /*slot*/)
{
    // TODO(build): CCustomAttack::AutoPickUp comes with the economy and player services.
}

void CCustomAttack::TickProc(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CCustomAttack::TickProc comes with the economy and player services.
}

void CCustomAttack::CloseOfflineSession(const char* /*account*/)
{
    // TODO(build): CCustomAttack::CloseOfflineSession comes with the economy and player services.
}

void CCustomAttack::OffLevelCommand(OBJECT_DATA* /*user*/) {}
void CCustomAttack::AutoAttackCommand(OBJECT_DATA* /*user*/) {}
