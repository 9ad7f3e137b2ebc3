#include "world/objects/warp_rules.h"

bool CMoveCommand::CheckMapEquipment(int /*index*/, int /*map*/)
{
    // TODO(build): the map entry equipment rule (riding pets, wings) comes with the moves of the world objects.
    return true;
}
