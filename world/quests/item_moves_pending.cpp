// What the item moves and the pick-up ask of the quests before they are built.
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"

bool CQuestInfo::CanPickUpQuestItem(int /*index*/, int /*code*/) const
{
    // TODO(build): the class quests come with the quests and NPC dialogue.
    return false;
}
