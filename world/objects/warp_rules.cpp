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

void CMoveCommand::WarpByNumber(OBJECT_DATA* /*lpObj*/, int /*warp*/)
{
    // TODO(build): CMoveCommand::WarpByNumber comes with the warps of the world objects.
}

int CMoveCommand::EventIconNotifyMoveCost()
{
    // TODO(build): the warp list's EventIconNotifyMoveCost comes with the warps of the world objects.
    return 0;
}
