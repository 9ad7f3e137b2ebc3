// The boss-zone and scheduled-event hooks of death and kill experience; they come with the boss zones and
// scheduled events.
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/raklion.h"

FereaBoss g_FereaBoss;

void CRaklion::BossEggDieStep(int /*count*/)
{
    // TODO(build): the egg count message and state step come with the Raklion boss zone.
}

void CKanturuMonsterMng::MonsterDie(int /*monsterIndex*/)
{
    // TODO(build): the Kanturu monster list comes with the Kanturu boss zone.
}

void CKethotumEvent::GiveKillReward(OBJECT_DATA* /*monster*/, OBJECT_DATA* /*killer*/)
{
    // TODO(build): CKethotumEvent::GiveKillReward comes with the burning Kethotum event.
}

void FereaBoss::LifeStageCheck(OBJECT_DATA* /*boss*/)
{
    // TODO(build): FereaBoss::LifeStageCheck comes with the Ferea boss zone.
}

void FereaBoss::MonsterRegen(OBJECT_DATA* /*boss*/)
{
    // TODO(build): FereaBoss::MonsterRegen comes with the Ferea boss zone.
}

void CKanturuMonsterMng::SetMonsters(int /*set*/)
{
    // TODO(build): CKanturuMonsterMng::SetMonsters comes with the Kanturu boss zone.
}
