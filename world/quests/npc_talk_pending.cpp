#include "world/quests/npc_talk.h"

int NpcTalk(OBJECT_DATA* /*npc*/, OBJECT_DATA* /*user*/)
{
    // TODO(build): NpcTalk comes with the NPC dialogue of the quests and NPC dialogue.
    return 0;
}
