#include "world/monsters/monster_actions.h"

void GCQuestNpcPositionSend(int /*index*/)
{
    // TODO(build): the wandering quest NPCs come with the monsters and monster AI.
}
