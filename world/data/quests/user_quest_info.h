#pragma once
// A player's episode-quest record for one episode, and the quest identifier (episode << 16 | switch).
#include <cstdint>

constexpr int MAX_QUEST_EPISODE = 25;
constexpr int MAX_QUEST_ASK = 5;
constexpr int MAX_QUEST_ASK_COUNT = 4; // slots in use never exceed this
constexpr uint32_t QUEST_INDEX_LIMIT = 0x190000;

constexpr uint32_t MakeQuestIndexID(int episode, int questSwitch)
{
    return (static_cast<uint32_t>(episode) << 16) | static_cast<uint32_t>(questSwitch & 0xFFFF);
}
constexpr int QuestEpisodeOf(uint32_t id) { return static_cast<int>(id >> 16); }
constexpr int QuestSwitchOf(uint32_t id) { return static_cast<int>(id & 0xFFFF); }

struct UserQuestAskSlot
{
    int32_t type = 0;
    uint8_t done = 0;
    int32_t value = 0;
    int32_t askIndex = 0;
};

struct UserQuestInfo
{
    void Clear() { *this = UserQuestInfo{}; }
    // asks, ask count, progress state and the time window; episode and switch stay
    void ClearAsks()
    {
        for (UserQuestAskSlot& slot : ask)
            slot = UserQuestAskSlot{};
        askCount = 0;
        progState = 0;
        startTime = 0;
        endTime = 0;
    }

    UserQuestAskSlot ask[MAX_QUEST_ASK];
    int32_t episode = 0;
    int32_t questSwitch = 0;
    int32_t askCount = 0;
    int16_t progState = 0; // 0 none, 1 in progress, 2 time-limited
    int64_t startTime = 0;
    int64_t endTime = 0;
};
