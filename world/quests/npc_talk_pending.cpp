#include "world/quests/npc_talk.h"

#include "world/economy/ruud_store.h"
#include "world/objects/object_data.h"

int NpcTalk(OBJECT_DATA* npc, OBJECT_DATA* user)
{
    if (npc != nullptr && npc->Class == RUUD_STORE_NPC)
        return g_RuudStore.OpenRuudShop(npc->m_Index, user) ? 1 : 0;
    // TODO(build): the rest of NpcTalk comes with the NPC dialogue of the quests and NPC dialogue.
    return 0;
}
