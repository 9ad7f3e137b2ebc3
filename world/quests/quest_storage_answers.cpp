#include "world/quests/quest_storage_answers.h"

#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"

void DGQuestMonKillInfoRecv(const uint8_t* frame, int size)
{
    CQuestUtil::DGAnsQuestMonKillInfo(frame, size);
}

void DGAnsQuestExpUserInfo(const uint8_t* frame, int size)
{
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(frame, size);
}
