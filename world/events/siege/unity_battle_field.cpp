#include "world/events/siege/unity_battle_field.h"

CUnityBattleField g_UnityBattleField;

void CUnityBattleField::LoadData(const std::string& /*path*/)
{
    // TODO(build): CUnityBattleField::LoadData comes with the castle siege and faction wars.
}

void CUnityBattleField::DGAnsCopyCharcterInfo(int /*index*/, uint8_t /*result*/, uint8_t /*subResult*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CUnityBattleField::DGAnsCancelUnityBattleField(int /*index*/, uint8_t /*result*/, uint8_t /*kind*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CUnityBattleField::GDReqCancelUnityBattleFieldOnDelete(int /*index*/)
{
    // TODO(build): the cancel request before a deletion (castle siege and faction wars)
}

void CUnityBattleField::GDReqUBFAccountUserInfo(int /*index*/, int /*kind*/)
{
    // TODO(build): the battlefield account state request (castle siege and faction wars)
}

int CUnityBattleField::GetEventState() const
{
    // TODO(build): the battlefield event state comes with the castle siege and faction wars.
    return 0;
}
