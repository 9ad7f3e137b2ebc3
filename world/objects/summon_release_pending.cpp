#include "world/objects/summon_release.h"

void gObjReleaseSummon(int /*index*/)
{
    // TODO(build): gObjReleaseSummon comes with the summons of the world objects.
}
