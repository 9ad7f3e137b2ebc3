// The action mood of a monster; it comes with the monster behaviour.
#include "world/monsters/monster_actions.h"

void gObjMonsterSetMood(OBJECT_DATA& /*obj*/, int /*mood*/, int /*counter*/)
{
    // TODO(build): gObjMonsterSetMood comes with the action states of the monster behaviour.
}
