#include "world/events/siege/unity_battle_field.h"

CUnityBattleField g_UnityBattleField;

void CUnityBattleField::LoadData(const std::string& /*path*/)
{
    // TODO(build): CUnityBattleField::LoadData comes with the castle siege and faction wars.
}
