#include "world/monsters/quest_npc_teleport.h"

void GCQuestNpcPositionSend(int /*index*/)
{
    // TODO(build): no message layout for the quest NPC position is given yet; nothing is sent.
}
