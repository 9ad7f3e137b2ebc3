#include "world/events/world/ferea_boss_zone.h"

bool FereaBossZone::BossTickCheck(int /*index*/)
{
    // TODO(build): the Ferea boss's zone check comes with the boss zones and scheduled events.
    return true;
}

void FereaBossZone::BossIdleAct(int /*index*/)
{
    // TODO(build): the Ferea boss's refill and timers come with the boss zones and scheduled events.
}

void FereaBossZone::FereaBossDie(int /*index*/)
{
    // TODO(build): the Ferea boss's death comes with the boss zones and scheduled events.
}

void FereaBossZone::ZoneMonsterDie(int /*index*/)
{
    // TODO(build): the deaths of the Ferea zone's crystal ball and knights come with the boss zones.
}

void FereaBossZone::MessageProc(int /*index*/, int /*sender*/, int /*parameter*/)
{
    // TODO(build): monster message 72 comes with the boss zones and scheduled events.
}

void FereaBoss::Attack(int /*bossIndex*/, int /*targetIndex*/)
{
    // TODO(build): FereaBoss::Attack comes with the boss zones and scheduled events.
}
