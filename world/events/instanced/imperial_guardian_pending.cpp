#include "world/events/instanced/imperial_guardian.h"

void CImperialGuardian::MonsterAct(int /*index*/)
{
    // TODO(build): the guardian monsters' act comes with the instanced events.
}

void CImperialGuardian::MonsterAttacked(int /*monsterIndex*/, int /*attackerIndex*/)
{
    // TODO(build): the guardian monsters' attacked hook comes with the instanced events.
}

bool CImperialGuardian::IsAttackableMonster(int /*index*/) const
{
    // TODO(build): CImperialGuardian::IsAttackableMonster comes with the instanced events.
    return true;
}
