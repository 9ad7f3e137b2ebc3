#include "world/quests/quest_info.h"

int CQuestInfo::DropQuestItemForKiller(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): CQuestInfo::DropQuestItemForKiller comes with the quests and NPC dialogue.
    return 0;
}
