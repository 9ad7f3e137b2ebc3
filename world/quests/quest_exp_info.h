#pragma once
// The table of the episode quests that the quest scripts fill once at start-up: asks, rewards, the random
// reward description, the quest drop and the quest item list. Read-only once the client port opens.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Ask kinds (type codes).
constexpr int QUEST_ASK_PROGRESS = 0;
constexpr int QUEST_ASK_MONSTER_KILL = 1;
constexpr int QUEST_ASK_SKILL_LEARN = 2;
constexpr int QUEST_ASK_GET_ITEM = 4;
constexpr int QUEST_ASK_LEVEL_UP = 8;
constexpr int QUEST_ASK_TUTORIAL = 16;
constexpr int QUEST_ASK_BUFF = 32;
constexpr int QUEST_ASK_EVENT_MAP_KILL_FIRST = 64;
constexpr int QUEST_ASK_EVENT_MAP_KILL_LAST = 66;
constexpr int QUEST_ASK_EVENT_MAP_CLEAR_FIRST = 256;
constexpr int QUEST_ASK_EVENT_MAP_CLEAR_LAST = 259;
constexpr int QUEST_ASK_DEVIL_POINT = 260;
constexpr int QUEST_ASK_NEED_ZEN = 261;
constexpr int QUEST_ASK_PVP_POINT = 262;
constexpr int QUEST_ASK_NPC_TALK = 263;

// Reward kinds.
constexpr int QUEST_REWARD_EXP = 1;
constexpr int QUEST_REWARD_ZEN = 2;
constexpr int QUEST_REWARD_ITEM = 4;
constexpr int QUEST_REWARD_CONTRIBUTE = 16;

constexpr int MAX_QUEST_REWARD = 5;
constexpr int MAX_QUEST_RANDOM_PAIR = 5;

// Quest item flag bits.
constexpr int QUEST_ITEM_BY_DURABILITY = 0x01;
constexpr int QUEST_ITEM_TO_WAREHOUSE = 0x04;
constexpr int QUEST_ITEM_USABLE = 0x40;

bool IsKnownQuestAskType(int type);
bool IsKnownQuestRewardType(int type);

// One ask of a quest. fields[] holds the kind's figures in the order of its kind:
// 1 kill count, monster class, party flag; 2 skill; 4 item code, count, level, 0, skill, excellent, option;
// 8 level; 32 buff; 64-66 kill count, event level; 256-259 event level; 260 points, event level;
// 261 money; 262 kill count, map; 263 NPC class.
struct QuestExpAsk
{
    virtual ~QuestExpAsk() = default;
    int32_t type = 0;
    int32_t askIndex = 0;
    int32_t fields[7] = {};
};

struct QuestExpReward
{
    virtual ~QuestExpReward() = default;
    int32_t type = 0;
    int32_t rewardIndex = 0;
    int64_t exp = 0;      // 1
    int32_t amount = 0;   // 2 money, 16 contribution points
    int32_t itemCode = 0; // 4: code, level, durability, count, skill, option, excellent, count by durability
    uint8_t level = 0;
    uint8_t durability = 0;
    int32_t count = 0;
    uint8_t skill = 0;
    uint8_t option = 0;
    uint8_t excellent = 0;
    uint8_t countByDurability = 0;
};

struct QuestExpRewardKind
{
    virtual ~QuestExpRewardKind() = default;
    int32_t episode = 0;
    int32_t questSwitch = 0;
    int32_t kind = 0;
};

struct QuestExpRewardKindRandom : QuestExpRewardKind
{
    int32_t picks = 0;
    int32_t pairCount = 0;
    int32_t rewardIndex[MAX_QUEST_RANDOM_PAIR] = {-1, -1, -1, -1, -1};
    int32_t rate[MAX_QUEST_RANDOM_PAIR] = {-1, -1, -1, -1, -1};
};

struct QuestExpDropItem
{
    int32_t episode = 0;
    int32_t questSwitch = 0;
    int32_t askSlot = 0; // 1-based
    int32_t monsterClass = 0;
    int32_t rate = 0; // per 10000
    int32_t itemCode = 0;
    int32_t itemLevel = 0;
    int32_t spare = 0;
};

struct QuestExpItemInfo
{
    int32_t code = 0;
    int32_t flags = 0;
    int32_t extra = 0;
};

struct QuestExpQuestEntry
{
    int32_t episode = 0;
    int32_t questSwitch = 0;
    int32_t rewardCount = 0;
    std::map<int, std::shared_ptr<QuestExpAsk>> asks;
    std::map<int, std::shared_ptr<QuestExpReward>> rewards;
};

class QuestExpInfo
{
public:
    virtual ~QuestExpInfo() = default;

    // The factories copy the template into a new object of its kind. An ask index of 5 or more, a sixth
    // reward and an unknown type code are refused with a log line.
    bool AddQuestExpAsk(const QuestExpAsk& ask, int episode, int questSwitch);
    bool AddQuestExpReward(const QuestExpReward& reward, int episode, int questSwitch);
    void AddQuestExpRewardKind(const QuestExpRewardKind* kind, uint32_t id);
    void AddQuestDropItem(const QuestExpDropItem& drop);
    void AddQuestItemInfo(const QuestExpItemInfo& item) { items_.push_back(item); }

    const QuestExpQuestEntry* GetQuestExpInfo(uint32_t id) const;
    const QuestExpAsk* GetQuestExpAsk(int episode, int questSwitch, int askIndex) const;
    const QuestExpRewardKindRandom* GetQuestExpRewardKind(uint32_t id) const;
    const QuestExpDropItem* GetQuestDropItem(uint32_t id) const;
    const std::vector<QuestExpItemInfo>& QuestItems() const { return items_; }

    // releases every entry; at shutdown
    void Clear();
    // the item codes of the quest item list the scripts filled
    std::vector<int> QuestItemCodes() const;
    // true when the scripts registered the code with all the flag bits
    bool CheckQuestItemInfo(int code, int flags) const;
    // the extra value the scripts registered with the code (the argument of "ItemUseQuest")
    int QuestItemQuestNumber(int code) const;

private:
    std::map<uint32_t, QuestExpQuestEntry> quests_;
    std::map<uint32_t, std::unique_ptr<QuestExpRewardKindRandom>> rewardKinds_;
    std::map<uint32_t, QuestExpDropItem> drops_;
    std::vector<QuestExpItemInfo> items_;
};

extern QuestExpInfo g_QuestExpInfo;
