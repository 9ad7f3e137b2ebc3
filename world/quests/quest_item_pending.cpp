#include "world/quests/quest_exp_info.h"

int QuestExpInfo::QuestItemQuestNumber(int /*code*/) const
{
    // TODO(build): the registered quest items come with the quests and NPC dialogue.
    return 0;
}

bool gObjTradeHasQuestItem(int /*index*/)
{
    // TODO(build): the quest items of a trade come with the quests and NPC dialogue.
    return false;
}
