#include "world/quests/quest_storage_answers.h"

#include "world/quests/quest_exp_prog_mng.h"

void DGQuestMonKillInfoRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (quests and NPC dialogue)
}

void DGAnsQuestExpUserInfo(const uint8_t* frame, int size)
{
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(frame, size);
}
