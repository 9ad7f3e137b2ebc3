#include "world/quests/quest_info.h"

int CQuestInfo::DropQuestItemForKiller(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): CQuestInfo::DropQuestItemForKiller comes with the quests and NPC dialogue.
    return 0;
}

void CQuestInfo::OnQuestMonsterKill(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): the class quests' kill slots come with the quests and NPC dialogue.
}

void CQuestInfo::OnThirdQuestMonsterKill(int /*monsterIndex*/)
{
    // TODO(build): the class quests' third-stage counters come with the quests and NPC dialogue.
}

void CQuestInfo::ApplyQuestClearReward(OBJECT_DATA* /*obj*/, int /*rewardKind*/)
{
    // TODO(build): the class-quest rewards come with the quests and NPC dialogue (issue 58).
}
