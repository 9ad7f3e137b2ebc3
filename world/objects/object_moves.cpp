#include "world/objects/object_moves.h"

int gObjMoveGate(int /*index*/, int /*gate*/)
{
    // TODO(build): gObjMoveGate comes with the moves between maps and servers.
    return 0;
}

void gObjFinishDelayedWarp(int /*index*/, int /*map*/, int /*x*/, int /*y*/)
{
    // TODO(build): gObjFinishDelayedWarp comes with the moves between maps and servers.
}

int gObjRelocate(int /*index*/, int /*x*/, int /*y*/)
{
    // TODO(build): gObjRelocate comes with the moves between maps and servers.
    return 0;
}

void gObjMapServerJoinSend(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjMapServerJoinSend comes with the moves between maps and servers.
}
