// The boss-zone and scheduled-event hooks of death and kill experience; they come with the boss zones and
// scheduled events.
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kethotum_event.h"

FereaBoss g_FereaBoss;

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
