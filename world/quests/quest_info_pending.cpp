#include "world/quests/quest_info.h"

void CQuestInfo::ClassQuestMonsterDie(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): the class quests' monster deaths come with the quests and NPC dialogue.
}

void CQuestInfo::DropQuestItemForKiller(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): CQuestInfo::DropQuestItemForKiller comes with the quests and NPC dialogue.
}

void CQuestInfo::QuestMonsterKill(int /*killerIndex*/, int /*monsterIndex*/)
{
    // TODO(build): the quest kill counts come with the quests and NPC dialogue.
}
