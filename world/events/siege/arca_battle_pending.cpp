#include "world/events/siege/arca_battle.h"

void CArcaBattle::DiePenalty(int /*index*/)
{
    // TODO(build): the obelisk-war death penalty comes with the castle siege and faction wars.
}
