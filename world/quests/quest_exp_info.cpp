#include "world/quests/quest_exp_info.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/items/trade_box.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/quests/user_quest_info.h"

#include <algorithm>

QuestExpInfo g_QuestExpInfo;

namespace
{
constexpr const char* kSource = "QuestExpInfo.cpp";

uint32_t Key(int episode, int questSwitch)
{
    return (static_cast<uint32_t>(episode) << 16) | static_cast<uint32_t>(questSwitch & 0xFFFF);
}
} // namespace

bool IsKnownQuestAskType(int type)
{
    switch (type)
    {
    case QUEST_ASK_PROGRESS:
    case QUEST_ASK_MONSTER_KILL:
    case QUEST_ASK_SKILL_LEARN:
    case QUEST_ASK_GET_ITEM:
    case QUEST_ASK_LEVEL_UP:
    case QUEST_ASK_TUTORIAL:
    case QUEST_ASK_BUFF:
    case QUEST_ASK_DEVIL_POINT:
    case QUEST_ASK_NEED_ZEN:
    case QUEST_ASK_PVP_POINT:
    case QUEST_ASK_NPC_TALK:
        return true;
    default:
        return (type >= QUEST_ASK_EVENT_MAP_KILL_FIRST && type <= QUEST_ASK_EVENT_MAP_KILL_LAST) ||
               (type >= QUEST_ASK_EVENT_MAP_CLEAR_FIRST && type <= QUEST_ASK_EVENT_MAP_CLEAR_LAST);
    }
}

bool IsKnownQuestRewardType(int type)
{
    return type == QUEST_REWARD_EXP || type == QUEST_REWARD_ZEN || type == QUEST_REWARD_ITEM ||
           type == QUEST_REWARD_CONTRIBUTE;
}

bool QuestExpInfo::AddQuestExpAsk(const QuestExpAsk& ask, int episode, int questSwitch)
{
    const uint32_t id = Key(episode, questSwitch);
    if (ask.askIndex >= MAX_QUEST_ASK || ask.askIndex < 0)
    {
        gLog.LogAdd("[QuestExp] - Error - AskIndex Overflow iIndexID [%d] [%s] [%d]", ask.askIndex, kSource, __LINE__);
        return false;
    }
    // An unknown kind would leave an empty entry that every later check of the quest runs into.
    if (!IsKnownQuestAskType(ask.type))
    {
        gLog.LogAdd("[QuestExp] - Error - Unknown Ask Type [%d] [%s] [%d]", ask.type, kSource, __LINE__);
        return false;
    }
    QuestExpQuestEntry& entry = quests_[id];
    entry.episode = episode;
    entry.questSwitch = questSwitch;
    entry.asks[ask.askIndex] = std::make_shared<QuestExpAsk>(ask);
    return true;
}

bool QuestExpInfo::AddQuestExpReward(const QuestExpReward& reward, int episode, int questSwitch)
{
    if (!IsKnownQuestRewardType(reward.type))
    {
        gLog.LogAdd("[QuestExp] - Error - Unknown Reward Type %d %s %d", reward.type, kSource, __LINE__);
        return false;
    }
    const uint32_t id = Key(episode, questSwitch);
    auto found = quests_.find(id);
    if (found != quests_.end() && found->second.rewardCount >= MAX_QUEST_REWARD)
    {
        gLog.LogAdd("[QuestExp] - Error - RewardIndex Overflow m_iRewardID [%d] [%s] Line:[%d]",
                    found->second.rewardCount, kSource, __LINE__);
        return false;
    }
    QuestExpQuestEntry& entry = quests_[id];
    entry.episode = episode;
    entry.questSwitch = questSwitch;
    auto copy = std::make_shared<QuestExpReward>(reward);
    copy->rewardIndex = entry.rewardCount;
    entry.rewards[entry.rewardCount++] = std::move(copy);
    return true;
}

void QuestExpInfo::AddQuestExpRewardKind(const QuestExpRewardKind* kind, uint32_t id)
{
    if (kind == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error -  AddQuestExpRewardKind dwQuestInfoIndexID 0x%08x", id);
        return;
    }
    if (kind->kind != 1)
        return;
    rewardKinds_[id] = std::make_unique<QuestExpRewardKindRandom>(*static_cast<const QuestExpRewardKindRandom*>(kind));
}

void QuestExpInfo::AddQuestDropItem(const QuestExpDropItem& drop)
{
    drops_[Key(drop.episode, drop.questSwitch)] = drop;
}

const QuestExpQuestEntry* QuestExpInfo::GetQuestExpInfo(uint32_t id) const
{
    auto found = quests_.find(id);
    return found != quests_.end() ? &found->second : nullptr;
}

const QuestExpAsk* QuestExpInfo::GetQuestExpAsk(int episode, int questSwitch, int askIndex) const
{
    const QuestExpQuestEntry* entry = GetQuestExpInfo(Key(episode, questSwitch));
    if (entry == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return nullptr;
    }
    auto found = entry->asks.find(askIndex);
    return found != entry->asks.end() ? found->second.get() : nullptr;
}

const QuestExpRewardKindRandom* QuestExpInfo::GetQuestExpRewardKind(uint32_t id) const
{
    auto found = rewardKinds_.find(id);
    return found != rewardKinds_.end() ? found->second.get() : nullptr;
}

const QuestExpDropItem* QuestExpInfo::GetQuestDropItem(uint32_t id) const
{
    auto found = drops_.find(id);
    return found != drops_.end() ? &found->second : nullptr;
}

void QuestExpInfo::Clear()
{
    quests_.clear();
    rewardKinds_.clear();
    drops_.clear();
    items_.clear();
}

std::vector<int> QuestExpInfo::QuestItemCodes() const
{
    std::vector<int> codes;
    for (const QuestExpItemInfo& item : items_)
        codes.push_back(item.code);
    return codes;
}

bool QuestExpInfo::CheckQuestItemInfo(int code, int flags) const
{
    return std::any_of(items_.begin(), items_.end(),
                       [&](const QuestExpItemInfo& i) { return i.code == code && (i.flags & flags) == flags; });
}

int QuestExpInfo::QuestItemQuestNumber(int code) const
{
    for (const QuestExpItemInfo& item : items_)
        if (item.code == code)
            return item.extra;
    return 0;
}

