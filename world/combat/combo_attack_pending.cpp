#include "world/combat/combo_attack.h"

bool CComboAttack::IsChainRunning(int /*index*/) const
{
    // TODO(build): the user's combo state comes with the combo rule of the skills subsystem.
    return false;
}

void CComboAttack::ResetComboState(int /*index*/)
{
    // TODO(build): the user's combo state comes with the combo rule of the skills subsystem.
}
