#include "world/events/siege/arca_battle.h"

void CArcaBattle::DiePenalty(int /*index*/)
{
    // TODO(build): the death penalty on maps 92 and 96 (period buff 184, stored, logged) waits for the switch
    // that turns it on, which no built part of the obelisk war names yet.
}
