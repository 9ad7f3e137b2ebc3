#include "world/combat/combo_attack.h"

CComboAttack gComboAttack;

int CComboAttack::CheckComboStage(int /*index*/, int /*skill*/)
{
    // TODO(build): CComboAttack::CheckComboStage comes with the combat subsystem.
    return 0;
}
