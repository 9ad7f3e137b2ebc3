// The boss-zone and scheduled-event hooks of death and kill experience; they come with the boss zones and
// scheduled events.
#include "world/events/world/kanturu.h"
#include "world/events/world/raklion.h"

void CRaklion::BossEggDieStep(int /*count*/)
{
    // TODO(build): the egg count message and state step come with the Raklion boss zone.
}

void CKanturuMonsterMng::MonsterDie(int /*monsterIndex*/)
{
    // TODO(build): the Kanturu monster list comes with the Kanturu boss zone.
}

void CKanturuMonsterMng::SetMonsters(int /*set*/)
{
    // TODO(build): CKanturuMonsterMng::SetMonsters comes with the Kanturu boss zone.
}
