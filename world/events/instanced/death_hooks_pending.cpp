// The instanced-event hooks of death and kill experience; they come with the instanced events.
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"

float CChaosCastle::GetExperienceFactor(int /*index*/) const
{
    // TODO(build): the castle's experience factor comes with the chaos castle.
    return 1.0f;
}

void CChaosCastle::BlowObjects(int /*map*/, int /*x*/, int /*y*/)
{
    // TODO(build): CChaosCastle::BlowObjects comes with the chaos castle.
}

void CChaosCastle::DelMonsterFromList(int /*castle*/, int /*monsterIndex*/)
{
    // TODO(build): CChaosCastle::DelMonsterFromList comes with the chaos castle.
}

int CChaosCastle::AddMonsterKill(int /*index*/)
{
    // TODO(build): the castle's kill counts come with the chaos castle.
    return 0;
}

int CChaosCastle::AddUserKill(int /*index*/)
{
    // TODO(build): the castle's kill counts come with the chaos castle.
    return 0;
}

void CChaosCastle::SetUserDead(int /*castle*/, int /*index*/)
{
    // TODO(build): the castle's user list comes with the chaos castle.
}

void CChaosCastle::RewardDeadUser(int /*castle*/, int /*index*/)
{
    // TODO(build): CChaosCastle::RewardDeadUser comes with the chaos castle.
}

void ChaosCastleFinal::BlowObjects(int /*map*/, int /*x*/, int /*y*/)
{
    // TODO(build): ChaosCastleFinal::BlowObjects comes with the chaos castle survival.
}

void ChaosCastleFinal::RemoveMonster(int /*monsterIndex*/)
{
    // TODO(build): the survival monster list comes with the chaos castle survival.
}

void ChaosCastleFinal::AddMonsterKill(int /*index*/)
{
    // TODO(build): the survival kill counts come with the chaos castle survival.
}

void ChaosCastleFinal::AddUserKill(int /*index*/)
{
    // TODO(build): the survival kill counts come with the chaos castle survival.
}

void ChaosCastleFinal::SetUserDead(int /*index*/)
{
    // TODO(build): the survival user list comes with the chaos castle survival.
}

void ChaosCastleFinal::SendDeadUserResult(int /*index*/)
{
    // TODO(build): ChaosCastleFinal::SendDeadUserResult comes with the chaos castle survival.
}
