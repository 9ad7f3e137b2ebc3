#include "world/monsters/quest_npc_teleport.h"

void GCQuestNpcPositionSend(int /*index*/)
{
    // TODO(build): the wandering quest NPCs come with the monsters and monster AI.
}
