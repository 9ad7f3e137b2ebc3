#include "world/objects/warp_rules.h"

bool CMoveCommand::IsWarpAllowedOnMap(int /*map*/)
{
    // TODO(build): CMoveCommand::IsWarpAllowedOnMap comes with the warps of the world objects.
    return false;
}

bool CMoveCommand::CheckDestinationItems(OBJECT_DATA* /*lpObj*/, int /*map*/)
{
    // TODO(build): CMoveCommand::CheckDestinationItems comes with the warps of the world objects.
    return false;
}
