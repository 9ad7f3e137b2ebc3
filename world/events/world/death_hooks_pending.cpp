// The boss-zone and scheduled-event hooks of death and kill experience; they come with the boss zones and
// scheduled events.
#include "world/events/world/eledorado_event.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/raklion.h"

void CRaklion::BossEggDieStep(int /*count*/)
{
    // TODO(build): the egg count message and state step come with the Raklion boss zone.
}

void CEledoradoEvent::ReleaseGoldDercon(int /*monsterIndex*/)
{
    // TODO(build): the golden-invasion slots come with the golden invasion.
}

void CKanturuMonsterMng::MonsterDie(int /*monsterIndex*/)
{
    // TODO(build): the Kanturu monster list comes with the Kanturu boss zone.
}

int CLastManStanding::GetEventMap() const
{
    // TODO(build): the event's map comes with the last-man-standing event.
    return -1;
}

int CLastManStanding::GetUserRoomState(int /*index*/) const
{
    // TODO(build): the event rooms come with the last-man-standing event.
    return -1;
}

void CLastManStanding::ProcessKill(OBJECT_DATA* /*victim*/, OBJECT_DATA* /*killer*/)
{
    // TODO(build): CLastManStanding::ProcessKill comes with the last-man-standing event.
}

void CKanturuMonsterMng::SetMonsters(int /*set*/)
{
    // TODO(build): CKanturuMonsterMng::SetMonsters comes with the Kanturu boss zone.
}
