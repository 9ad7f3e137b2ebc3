// What the item moves and the pick-up ask of the quests before they are built.
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"

bool QuestExpInfo::CheckQuestItemInfo(int /*code*/, int /*flags*/) const
{
    // TODO(build): the quest item list comes with the quest scripts of the quests and NPC dialogue.
    return false;
}

bool CQuestInfo::CanPickUpQuestItem(int /*index*/, int /*code*/) const
{
    // TODO(build): the class quests come with the quests and NPC dialogue.
    return false;
}

bool QuestExpProgMng::CanPickUpQuestItem(int /*index*/, int /*code*/) const
{
    // TODO(build): the episode quests come with the quests and NPC dialogue.
    return false;
}
