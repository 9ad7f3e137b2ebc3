// The siege and faction-war hooks of death; they come with the castle siege and faction wars.
#include "world/events/siege/arca_battle.h"

void CArcaBattle::IsOccupyObelisk(OBJECT_DATA* /*killer*/, int /*monsterClass*/)
{
    // TODO(build): CArcaBattle::IsOccupyObelisk comes with the obelisk war.
}

void CArcaBattle::AddContributePoint(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): CArcaBattle::AddContributePoint comes with the obelisk war.
}

void CArcaBattle::AddKillPoint(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): CArcaBattle::AddKillPoint comes with the obelisk war.
}
