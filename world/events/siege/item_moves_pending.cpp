// What the item pick-up and drop ask of the castle siege and faction wars before they are built.
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/siege_npcs.h"

int CLifeStone::CreateLifeStone(int /*userIndex*/)
{
    // TODO(build): the guild life stone comes with the castle siege.
    return 0;
}

int CMercenary::CreateMercenary(int /*userIndex*/, int /*monsterClass*/, int /*x*/, int /*y*/)
{
    // TODO(build): the mercenaries come with the castle siege.
    return 0;
}

void CArcaBattle::AddBootyItemCount(int /*index*/)
{
    // TODO(build): the booty count comes with the obelisk guild war.
}
