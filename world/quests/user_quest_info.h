#pragma once
// The episode-quest progress of a player for one episode.
#include <cstdint>

constexpr int MAX_QUEST_EPISODE = 25;
constexpr int MAX_QUEST_ASK = 5;

// TODO(build): the quest state fields come with the quests subsystem.
struct UserQuestInfo
{
    void Clear()
    {
        for (int32_t& count : AskCount)
            count = 0;
    }

    int32_t AskCount[MAX_QUEST_ASK] = {};
};
