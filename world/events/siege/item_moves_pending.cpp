// What the item pick-up and drop ask of the castle siege and faction wars before they are built.
#include "world/events/siege/arca_battle.h"

void CArcaBattle::AddBootyItemCount(int /*index*/)
{
    // TODO(build): the booty count comes with the obelisk guild war.
}
